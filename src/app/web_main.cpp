// The game in a web page: what each frame runs, and what the page's events do to the game.
#include "app/web_main.hpp"

#include <sstream>

#include "app/frame_loop.hpp"
#include "core/globals.hpp"
#include "core/runtime.hpp"
#include "game/boot.hpp"
#include "platform/web/web_page.hpp"
#include "screens/menu_main.hpp"

namespace vornisk {

namespace {
// The back key leaves the game only from the main menu; everywhere else it stays on the page.
// The opening scene has nothing to go back to either: an entry pushed there would come before
// any click, and browsers may skip such entries.
bool back_stays_on_page()
{
    if (runtime().find<oInit>() != nullptr) {
        return false;
    }
    const oMenuMain* main = runtime().find<oMenuMain>();
    const oMenuControl* menu = main != nullptr ? main->menu.get() : nullptr;
    return menu == nullptr || global.menuStack.empty() || global.menuStack.front() != menu->id();
}
} // namespace

void run_in_page(std::unique_ptr<SdlBackend> owned)
{
    // The page owns the backend from here on: main() returns while the frames go on.
    SdlBackend* backend = owned.release();
    WebRun run;
    run.frame = [backend] {
        WebFrame frame;
        frame.running = run_one_frame(*backend);
        frame.presented = backend->frame_presented();
        return frame;
    };
    run.hidden = [backend] {
        backend->page_hidden();
        run_one_frame(*backend);
    };
    // The browser's back button is the back action, as its first key (Escape) is.
    run.back = [backend] { press_action_key(*backend, KeyAction::back); };
    run.back_stays = back_stays_on_page;
    run.dump = [backend] {
        std::ostringstream text;
        dump_write(*backend, text);
        return std::move(text).str();
    };
    run.ended = [backend] {
        runtime().reset();
        backend->close();
        delete backend;
    };
    web_run(std::move(run));
}

} // namespace vornisk
