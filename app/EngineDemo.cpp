// A few seconds of a small scene, stepped in real time without a window: spinning objects,
// a routine that counts down and a routine that spawns and destroys objects.
#include <cstdio>
#include <string>

#include "engine/core/ApplicationShell.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

using namespace engine;

// angle grows without wrapping. Scaling by the frame's time makes the speed 90 degrees a second at
// whatever frame rate: at 60 frames a second each update adds 1.5.
class Spinner final : public Component {
  public:
    float angle = 0.0f;

  protected:
    void Update() override { angle += 90.0f * static_cast<float>(Time().deltaTime); }
};

class Director final : public Component {
  protected:
    void Start() override { StartRoutine(Countdown()); }

  private:
    // Each pass holds one spark for a second, so the sparks never overlap and the final line
    // prints about three seconds in, when a wheel has turned roughly 270 degrees.
    Routine Countdown() {
        for (int left = 3; left > 0; --left) {
            std::printf("demo: %d...\n", left);
            std::fflush(stdout);
            GameObject& spark =
                scene().CreateObject("Spark " + std::to_string(left), &gameObject());
            spark.AddComponent<Spinner>();
            co_await WaitSeconds(1.0);
            scene().Destroy(spark);
        }
        auto spinners = scene().FindObjectsOfType<Spinner>();
        std::printf("demo: done after %llu frames; %zu spinners, the first turned %.0f degrees\n",
                    static_cast<unsigned long long>(Time().frameCount), spinners.size(),
                    spinners.empty() ? 0.0 : static_cast<double>(spinners.front()->angle));
        // The lambda takes the engine as a parameter and captures nothing: the coroutine keeps its
        // own copy of a parameter, while captures would die with the temporary lambda before the
        // routine resumes.
        scene().Routines().Start(nullptr, [](Engine* e) -> Routine {
            co_await NextFrame();
            e->RequestQuit();
        }(engine_));
    }

  public:
    Engine* engine_ = nullptr;
};

}  // namespace

int main() {
    std::printf("demo: the game is not built yet; running the engine's headless demo scene.\n");
    SystemClock clock;
    Engine engine(clock);
    Scene& scene = engine.GetScene();
    for (int i = 0; i < 4; ++i)
        scene.CreateObject("Wheel " + std::to_string(i)).AddComponent<Spinner>();
    // engine_ is first read after the countdown, so setting it before the shell runs is early
    // enough.
    scene.CreateObject("Director").AddComponent<Director>().engine_ = &engine;
    ApplicationShell shell(engine, 60.0);
    // Six seconds is the upper limit; the director asks to quit after about three.
    long frames = shell.Run(6.0);
    std::printf("demo: %ld frames in real time, headless\n", frames);
    return 0;
}
