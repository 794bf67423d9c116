#pragma once

// The statements of the cost exception listings and the test that marks an
// offending cost, as plain functions.

#include <QString>

namespace stockanalysis::listings {

// Items with an order, unit or store average cost above the unit price
// (quantity 1 of 1) of a level, one row per item, level and store. An empty
// `level` lists every level; any other is quoted into the statement.
QString costOverPriceSql(const QString &level);

// Items with an order, unit or store average cost below zero, per store.
QString negativeCostSql();

// A cost cell is red when, both read as currency (four decimals), the cost
// is above the row's unit price (cost over price) or below zero (negative).
bool costAbovePrice(double cost, double price);
bool costBelowZero(double cost);

}  // namespace stockanalysis::listings
