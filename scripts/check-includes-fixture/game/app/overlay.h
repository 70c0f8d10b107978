#pragma once

// The driver reads it through what it publishes.
class Overlay : public engine::Behaviour, public game::PublishedScreen {};
