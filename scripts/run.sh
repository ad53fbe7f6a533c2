#!/usr/bin/env bash
# Installs what is needed, builds Kestrawn and starts the environment.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$root/build/app/kestrawn" "$@"
