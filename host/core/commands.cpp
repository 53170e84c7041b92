// The command language: splitting command lines, the dispatcher, bang
// registration with the kept log lines, and opening files through the shell.
#include <algorithm>

#include "host/core/builtins.h"
#include "host/core/host.h"
#include "runtime/nesting.h"

namespace vesk {

void Host::Execute(const Text& textline) {
  // A bang may run commands that reach the same plug-in again, without end.
  ReentryLevel level;
  // A plug-in reached from one piece may change whatever the caller's text
  // lives in (a table entry, a kept log line): work on our own copy.
  const Text line = textline;
  size_t start = 0;
  for (size_t end; (end = line.find(u';', start)) != Text::npos; start = end + 1)
    ExecuteBang(line.substr(start, end - start));
  ExecuteBang(line.substr(start));
}

void Host::ExecuteBang(const Text& command) {
  const size_t space = command.find(u' ');
  const Text word = command.substr(0, space);
  const Text arguments = space == Text::npos ? Text() : command.substr(space + 1);
  if (RunBuiltinBang(*this, word, arguments)) return;
  if (word.empty() || word[0] != u'!') {
    RunFile(GetFileName(command), GetFilePath(command), 1);
    return;
  }
  DispatchBang(word, arguments);
}

void Host::DispatchBang(const Text& word, const Text& arguments) {
  // Plug-ins called from here may register, unregister, load and unload.
  // Registrations are kept in serial order, so the walk resumes behind the
  // last serial it served, and the serial counter at the start bounds it to
  // the registrations that existed then.
  const uint64_t last = serial_;
  const Text delivered = lower(word);
  uint64_t served = 0;
  size_t at = 0;
  bool found = false;
  for (;;) {
    at = std::min(at, Bangs.size());
    while (at > 0 && Bangs[at - 1].Serial > served) --at;
    while (at < Bangs.size() && Bangs[at].Serial <= served) ++at;
    if (at == Bangs.size() || Bangs[at].Serial > last) break;
    served = Bangs[at].Serial;
    if (!equalsNoCase(Bangs[at].Bang, word)) continue;
    found = true;
    BangEntry& registration = Bangs[at];
    PluginEntry* entry = nullptr;
    if (registration.ownerSerial != 0 && registration.ownerAt < Plugins.size() &&
        Plugins[registration.ownerAt].Serial == registration.ownerSerial) {
      entry = &Plugins[registration.ownerAt];
    } else if ((entry = FindPlugin(registration.Owner))) {
      registration.ownerAt = static_cast<size_t>(entry - Plugins.data());
      registration.ownerSerial = entry->Serial;
    }
    if (entry) {
      // Hold our own reference: the instance may unload itself in its Bang.
      if (PluginRef plugin = entry->Plugin) plugin->Bang(delivered, arguments);
    } else if (reportingMissingOwner_ == 0) {
      // The report is a log line, and may meet a "!log" registration whose
      // owner is missing too: report nothing more until it has been served.
      const Text line = u"!log There is no module loaded with the name " + registration.Owner;
      NestingLevel reporting(reportingMissingOwner_);
      Execute(line);
    }
  }
  if (!found && equalsNoCase(word, u"!log")) LogBuffer.push_back(arguments);
}

void Host::RegisterBang(const Text& provider, const Text& name) {
  Bangs.push_back({name, provider, nextSerial()});
  if (!equalsNoCase(name, u"!log") || LogBuffer.empty()) return;
  // A nested "!log" registration that replays and empties the list itself
  // ends this replay; one whose replay failed left every line in place, so
  // this one goes on over them. The count taken now also ends it when the
  // lines come back into the list because the registration went away meanwhile.
  const uint64_t finished = logReplaysFinished_;
  const size_t kept = LogBuffer.size();
  size_t done = 0;
  while (done < kept && done < LogBuffer.size()) {
    Execute(u"!log " + LogBuffer[done]);
    if (logReplaysFinished_ != finished) return;
    ++done;
  }
  // Lines that arrived while no "!log" registration stood stay for the next.
  LogBuffer.erase(LogBuffer.begin(), LogBuffer.begin() + std::min(done, LogBuffer.size()));
  ++logReplaysFinished_;
}

void Host::RunFile(const Text& file, const Text& folder, int32_t show) {
  const int32_t status = platform_.ShellOpen(file, folder, show);
  if (status == 0) return;
  const char16_t* reason = status == 2    ? u"File not found"
                           : status == 31 ? u"no program is associated to this file"
                                          : u"An unexpected error occured.";
  Execute(Text(u"!log error, ") + reason);
}

Text GetFileName(TextView path) {
  const size_t slash = path.rfind(u'\\');
  return Text(slash == TextView::npos ? path : path.substr(slash + 1));
}

Text GetFilePath(TextView path) {
  const size_t slash = path.rfind(u'\\');
  return slash == TextView::npos ? Text() : Text(path.substr(0, slash + 1));
}

}  // namespace vesk
