#pragma once

namespace tolvin {

enum class HapticPattern { Generic, Alignment, LevelChange };
enum class HapticPerformanceTime { Default, Now, DrawCompleted };

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void perform(HapticPattern pattern, HapticPerformanceTime time) = 0;
};

} // namespace tolvin
