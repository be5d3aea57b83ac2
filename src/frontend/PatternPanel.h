// The miniboss's pattern preview over the stage: the step its next hit answers with and the
// three after it (knocked back, switching sides, guard up), as the spawn director's panel
// previews them. Main thread.
#pragma once

namespace dojo::platform {
struct DrawList;
}

namespace dojo::combat {
class PatternMiniboss;
}

namespace dojo::frontend {

struct BattleViewLayout;
class StepBadge;

// The pattern index the preview starts at: the one the spawn director was last shown.
int previewStart(const combat::PatternMiniboss& boss);

// With a badge, the next step's slot carries its bonus marker.
void drawPatternPreview(platform::DrawList& list, const BattleViewLayout& layout,
                        const combat::PatternMiniboss& boss, const StepBadge* badge = nullptr);

}  // namespace dojo::frontend
