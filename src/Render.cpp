// Drawing a frame.

#include "KWELFoot.h"
#include "Layout.h"

namespace {

// What stands for each part of a frame; the help only while no game runs.
const sf::Drawable* drawnFor(const KWELFoot& game, layout::Shown shown)
{
    // The pointers returned are borrowed: the game's members still own the drawables. A null
    // result means there is nothing to draw for that part.
    switch (shown) {
    case layout::Shown::Background:
        return game.background.get();
    case layout::Shown::Zapp:
        return game.zapp.get();
    case layout::Shown::LeftBarb:
        return game.leftBarb.get();
    case layout::Shown::RightBarb:
        return game.rightBarb.get();
    case layout::Shown::Foot:
        return game.foot.get();
    case layout::Shown::WornOrthotic:
        return game.wornOrthotic.get();
    case layout::Shown::TargetOrthotic:
        return game.targetOrthotic.get();
    case layout::Shown::ScoreText:
        return &game.scoreText;
    case layout::Shown::LivesText:
        return &game.livesText;
    case layout::Shown::RecordText:
        return &game.recordText;
    case layout::Shown::HelpText:
        return game.stopped ? &game.helpText : nullptr;
    }
    return nullptr;
}

} // namespace

void KWELFoot::render()
{
    window->clear(sf::Color::Black);
    // The floor and frame are placed in the coordinates of screenView, the game's parts in those
    // of fieldView. The field's view must be put back before the loop below, or the parts would be
    // drawn with the screen's view.
    if (!surroundings.empty()) {
        window->setView(screenView);
        for (const sf::Sprite& floor : surroundings)
            window->draw(floor);
        window->draw(frame.data(), frame.size(), sf::PrimitiveType::Triangles);
        window->setView(fieldView);
    }
    // A null, such as the help's during a running game, skips that part and leaves the order of
    // the rest unchanged.
    for (const layout::Shown shown : layout::drawOrder)
        if (const sf::Drawable* drawn = drawnFor(*this, shown))
            window->draw(*drawn);
    // Drawn after the loop so that no part covers the notice.
    if (paused) {
        window->draw(pausedText);
        window->draw(playOnText);
    }
    seam().beforeDisplay(*window);
    window->display();
}
