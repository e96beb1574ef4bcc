#pragma once

#include "BannerRow.h"

#include "app/OpenDocument.h"

// Shown while the document is read-only: the lock symbol and why, on the
// panel colour ("Файл больше 20 МБ — открыт только для чтения" for a large
// one).
class ReadOnlyBanner : public BannerRow
{
    Q_OBJECT

public:
    explicit ReadOnlyBanner(QWidget *parent = nullptr);

    void setReason(OpenDocument::ReadOnlyReason reason);
};
