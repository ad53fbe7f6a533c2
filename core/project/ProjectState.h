// The project reader's and writer's part of the interpreter state.
#pragma once

#include <cstdint>
#include <string>

#include "core/heap/NodeLayout.h"
#include "core/heap/Roots.h"
#include "core/project/Project.h"

namespace kestrawn::core {

struct ProjectState {
  explicit ProjectState(RootRegistry& roots) { roots.temp.push_back(&sharedPictures); }
  ProjectState(const ProjectState&) = delete;
  ProjectState& operator=(const ProjectState&) = delete;

  // The project loaded or saved last, with its extension: a save without a
  // name writes to it. Set only after a load succeeded.
  std::string currentName;
  // The last name handed to a reader, good or not.
  std::string rememberedName;
  // The texts of the project's texts record: its title, description and a
  // third text.
  std::string title;
  std::string description;
  std::string thirdText;
  // The icon record of the project loaded last, kept to be written back.
  std::string icon;
  // The record mask of the project loaded last.
  std::uint16_t mask = 0;
  // The shared pictures of the file being read, in file order (a list; a
  // root while a load runs, nil otherwise).
  Node sharedPictures = kNil;
  // What the layers above read and write of a project.
  ProjectHooks hooks;
};

}  // namespace kestrawn::core
