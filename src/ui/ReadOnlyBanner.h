#pragma once

#include "BannerRow.h"

// Shown while the document is too large to edit: the lock symbol and
// "Файл больше 20 МБ — открыт только для чтения" on the panel colour.
class ReadOnlyBanner : public BannerRow
{
    Q_OBJECT

public:
    explicit ReadOnlyBanner(QWidget *parent = nullptr);
};
