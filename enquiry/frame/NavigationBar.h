#pragma once

// The record navigator of the enquiry windows: First, Prior, Next and Last
// over one dataset, Save and Restore of a place in it, Search and Close.

#include <QList>
#include <QString>
#include <QStyle>
#include <array>
#include <functional>

class QBoxLayout;
class QDialog;
class QToolButton;

namespace data {
class Dataset;
}

namespace enquiry {

struct NavigationBar {
    std::array<const char *, 8> names;        // object names, in the order above
    std::function<data::Dataset *()> records;  // the browsed dataset, read at each click
    QString *bookmark = nullptr;               // the place Save keeps and Restore returns to
    std::function<void()> search;              // the Search button
};

// A flat tool button with its caption under a standard glyph.
QToolButton *navButton(QWidget *parent, const char *name, const QString &caption, QStyle::StandardPixmap glyph);

// Adds the eight buttons to `row` (parented to `row`'s widget or `window`)
// and returns them in order. Each click runs through platform::runHandler;
// a move past either end of the dataset does nothing; Restore without a
// saved place does nothing; Close closes `window`.
QList<QToolButton *> addNavigationButtons(QDialog *window, QWidget *bar, QBoxLayout *row, const NavigationBar &nav);

}  // namespace enquiry
