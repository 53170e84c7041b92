/* syscolor <index>: exits with GetSysColor(index), as a process started now
 * sees it. A Wine process may keep reading the colours it saw when it
 * started, so tests read colours that another process changed through a new
 * one. */
#include <stdlib.h>
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 2) return -1;
  return (int)GetSysColor(atoi(argv[1]));
}
