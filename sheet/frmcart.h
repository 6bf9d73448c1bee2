#pragma once

#include "generation/random.h"
#include "platform/platform.h"
#include "sheet/cardstyle.h"

#include <QWidget>

#include <memory>

namespace tombola {

// The sheet window: one landscape page of six cards and its print button.
class frmCart : public QWidget
{
    Q_OBJECT
public:
    // Loads the window: the style is applied to the six cards at once. With
    // no random source the clock-seeded default is used.
    frmCart(Platform &platform, const CardStyle &style,
            std::unique_ptr<RandomSource> random = nullptr, QWidget *parent = nullptr);
    ~frmCart() override;
};

} // namespace tombola
