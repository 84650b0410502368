// The engine library: components, the game core, game states and their manager,
// transitions, and the managers that states use (rendering canvases, assets, input,
// windows, sound, timers, persistence). It runs on the platform layer's display tree,
// clock and host.
namespace engine {
// The engine's version of its debug-line prefix: eleven blanks, six underscores, a blank.
extern const char* const TRACE_PREFIX;
const char* const TRACE_PREFIX = "           ______ ";
} // namespace engine
