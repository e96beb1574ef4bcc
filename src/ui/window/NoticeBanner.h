#pragma once

#include "BannerRow.h"

#include <functional>

class SymbolButton;

// The notice under the tab bar: the information symbol, the notice text
// verbatim and a plain close button, on the accent wash.
class NoticeBanner : public BannerRow
{
    Q_OBJECT

public:
    explicit NoticeBanner(std::function<void()> onClose, QWidget *parent = nullptr);

    SymbolButton *closeButton() const { return m_closeButton; }

private:
    SymbolButton *m_closeButton;
};
