#pragma once

#include "Layout.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Vector2.hpp>

#include <vector>

// Fullscreen: the field in its own shape in the middle of the screen, a
// steel frame round it and the floor going on beyond, in shade.
namespace layout {

// Where the field stands on a screen of `screen` pixels: centred, on whole
// pixels, as large as leaves room round it for the frame and some floor.
Box fullscreenField(sf::Vector2f screen);

// The frame's width and its shadow's, in pixels of the field.
float frameWidth();
inline constexpr float frameShadowWidth = 8;
// The floor beyond the frame is shaded so that the eye goes to the lit
// field: its colours are multiplied by the first next to the frame and by
// the second at the screen's edges.
inline const sf::Color surroundingsFrameShade(96, 96, 96);
inline const sf::Color surroundingsEdgeShade(48, 48, 48);

// The copies of the background laid round the field until they cover
// `screen` (where the screen's edges lie, in pixels of the field), each as
// the box it is drawn in. Those in the rows above and below the field are
// upside down, a negative height drawn up from the box's top edge, so that
// the floor goes on from the field's top and the mat's border from its
// bottom.
std::vector<Box> surroundingCopies(const Box& screen, sf::Vector2f field);

// The triangles drawn over the floor beside the field, back to front: the
// floor's shade, the frame's shadow, the frame and its bolts. `screen` is
// where the screen's edges lie, in pixels of the field at its scale.
std::vector<sf::Vertex> fullscreenFrame(const Box& screen);

} // namespace layout
