// The field tables of the level descriptions: the one place that says what a level file may hold.
#pragma once
#include <span>

#include "scenes/FieldTable.h"
#include "scenes/LevelDesc.h"

const fields::Table<BuyButtonDesc>& ButtonFields();
const fields::Table<TrenchDesc>& TrenchFields();
const fields::Table<EnemyPlacement>& EnemyFields();
const fields::Table<BunkerPlacement>& BunkerFields();
const fields::Table<EnemyWaveDesc>& EnemyWaveFields();
const fields::Table<EnemySpawnerDesc>& EnemySpawnerFields();
// What a campaign block may set for all its levels.
const fields::Table<LevelDesc>& LayoutFields();
// A level entry: its scene, name and campaign, then the layout.
const fields::Table<LevelDesc>& LevelFields();

std::span<const fields::Named<MapType>> MapTypeNames();
std::span<const fields::Named<Weather>> WeatherNames();
std::span<const fields::Named<PlayerCountry>> PlayerCountryNames();
std::span<const fields::Named<EnemyCountry>> EnemyCountryNames();
std::span<const fields::Named<TrenchOwner>> TrenchOwnerNames();
std::span<const fields::Named<Side>> SideNames();
std::span<const fields::Named<SpawnOperation>> SpawnOperationNames();
