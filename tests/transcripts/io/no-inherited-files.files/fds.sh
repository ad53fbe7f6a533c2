# Counts the descriptors this program inherited that name out.txt.
ls -l /proc/self/fd > fds.new 2>&1
grep -c out.txt fds.new > count.new
mv count.new count.txt
