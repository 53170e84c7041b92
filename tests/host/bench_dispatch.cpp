// Cost of dispatching one bang piece through Execute against 1, 10 and 100
// registrations, beside calling the plug-ins' Bang directly.
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/host/fakes.h"
#include "tests/support/bench_iterations.h"

namespace vesk::fakes {
namespace {

// Counts its calls and nothing else, so the figures show the dispatcher.
class CountingPlugin : public PluginObject {
 public:
  int32_t StartPlugin(Text&) override { return 0; }
  void StopPlugin() override {}
  void Bang(const Text& word, const Text& args) override {
    // Handing both data pointers to the optimisation barrier keeps the arguments in use, so the
    // call cannot shrink to a bare increment.
    benchmark::DoNotOptimize(word.data());
    benchmark::DoNotOptimize(args.data());
    ++calls;
  }
  Text PluginName() override { return Text(); }
  Text Copyright() override { return Text(); }
  Text Version() override { return Text(); }
  Text Description() override { return Text(); }
  int64_t calls = 0;
};

// The member order matters: the platform is built on the journal and the host on the platform, so
// each must be constructed before its user and destroyed after it.
struct Bench {
  Journal journal;
  FakePlatform platform{journal};
  Host host{platform};
  std::vector<std::shared_ptr<CountingPlugin>> plugins;

  // `count` instances, each with one registration; the first `matching`
  // register "!x", the others "!y<n>".
  Bench(int count, int matching) {
    for (int i = 0; i < count; ++i) {
      auto p = std::make_shared<CountingPlugin>();
      const Text name = u"instance" + decimal(i);
      // The entry goes straight into the table, without the loading path. Its name must equal the
      // one given to RegisterBang below, since that is how a registration finds its owner.
      host.Plugins.push_back({name, p, 0, host.nextSerial()});
      host.RegisterBang(name, i < matching ? Text(u"!x") : u"!y" + decimal(i));
      plugins.push_back(p);
    }
  }
};

void executeEveryoneRegistered(benchmark::State& state) {
  const int n = int(state.range(0));
  // All n instances match, so one Execute makes n deliveries. Counting n items per iteration gives
  // a cost per delivery that can be set beside directBang.
  Bench b(n, n);
  const Text line = u"!X WINDOWCREATED 1234";
  for (auto _ : state) b.host.Execute(line);
  state.SetItemsProcessed(state.iterations() * n);
}

void executeOneOfMany(benchmark::State& state) {
  // Only the first instance matches, so there is one delivery whatever the table size. Growth from
  // 1 to 100 registrations is the cost of passing over those that do not match.
  Bench b(int(state.range(0)), 1);
  const Text line = u"!X WINDOWCREATED 1234";
  for (auto _ : state) b.host.Execute(line);
  state.SetItemsProcessed(state.iterations());
}

void directBang(benchmark::State& state) {
  const int n = int(state.range(0));
  Bench b(n, n);
  // Word and arguments are already split and lower-cased here, so the loop leaves out the parsing,
  // matching and owner lookup that Execute has to do.
  const Text word = u"!x", args = u"WINDOWCREATED 1234";
  for (auto _ : state)
    for (auto& p : b.plugins) p->Bang(word, args);
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(executeEveryoneRegistered)->Arg(1)->Arg(10)->Arg(100)
    ->Apply(vesk::testing::fixedIterations);
BENCHMARK(executeOneOfMany)->Arg(1)->Arg(10)->Arg(100)
    ->Apply(vesk::testing::fixedIterations);
BENCHMARK(directBang)->Arg(1)->Arg(10)->Arg(100)
    ->Apply(vesk::testing::fixedIterations);

}  // namespace
}  // namespace vesk::fakes

BENCHMARK_MAIN();
