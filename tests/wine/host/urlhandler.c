/* urlhandler <url>: a URL protocol handler for the tests. Appends "url <url>"
 * to the journal that its environment names (inherited from the host through
 * the shell), so a test sees what the shell handed on. */
#include <stdio.h>
#include <windows.h>

int main(int argc, char** argv) {
  char path[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("VESK_JOURNAL", path, sizeof path);
  if (n == 0 || n >= sizeof path) return 1;
  FILE* journal = fopen(path, "ab");
  if (!journal) return 1;
  fprintf(journal, "url %s\r\n", argc > 1 ? argv[1] : "");
  fclose(journal);
  return 0;
}
