#pragma once

namespace tolvin {

// Something the animation clock advances once per frame while it moves.
class Animator {
public:
    virtual ~Animator() = default;
    // Called on each frame; false once the motion has ended.
    virtual bool tick(double now) = 0;
};

} // namespace tolvin
