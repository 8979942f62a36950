#pragma once
#include <string>
// EnemyControl: an enemy standing on the track with a number of its own (2 to 2048), shown on a
// number plate in the colour of its row of the power table. The runner settles the meeting and
// calls in here: ActivateEffects when it punches the enemy, Merge when the numbers are equal.
#include "engine/graphics/ParticleEffect.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class EnemyControl : public Behaviour {
    TF_OBJECT(EnemyControl, Behaviour)
public:
    // ---- Layout fields ----
    Ref<ParticleEffect> visualEffectHit;    // hit burst on a punch; its object starts hidden
    Ref<ParticleEffect> visualEffectMoney;  // coin burst on a punch; its object starts hidden
    int enemyValue = 0;                     // the enemy's number: 2, 4, ..., 2048
    int powerIndex = 0;                     // row of the power table for enemyValue (set-up)
    Ref<Text> back;                         // the plate's text
    Ref<Image> canvasEnemyNumberImage;      // the plate's background

    // ---- Operations ----
    void CalculatePowerIndex();  // powerIndex from enemyValue; other values keep the index
    void ActivateEffects();      // shows the hit and coin bursts
    // Flies the enemy to just ahead of the runner and takes it in once the runner has caught up.
    void Merge(Ref<Rigidbody> playerRB);
    Routine RemoveEnemy(Ref<Rigidbody> playerRB);  // completes a merge (started by Merge only)

    static constexpr float kMergeLead = 2.3f;     // how far ahead of the runner the enemy lands
    static constexpr float kMergeSeconds = 0.2f;  // flight time of the merge tween

    void Start() override;

    std::string Validate() const;  // "" when enemyValue lies in the power table (1 to 2048)
    static void Reflect(TypeBuilder<EnemyControl>& t);
};

}  // namespace twofold
