-- The battle lab's simple player: it plays a level as a careful beginner would. It starts the
-- first wave at once and each next wave as soon as the last one is cleared; every half second
-- it spends the gold it has, first on towers of the three kinds in turn on the free cells
-- beside the monster path (nearest the start first), then on upgrading the kind it has built
-- least upgraded. Gold starts at lab.startGold and grows by what the battle pays for kills.

local Player = {}

local BUILD_COST = 20
local BUILD_STEP = 5      -- each tower costs this much more than the one before
local UPGRADE_COST = 25   -- times the level reached
local THINK_EVERY = 5     -- steps between two looks at the gold

function Player.Start(battle, lab)
  Player.lab = lab
  Player.spent = 0
  Player.built = 0
  Player.nextCell = 1
  Player.levels = {}
  Player.wave = 1
  battle:Input("SpawnWave", { lab.level, 1 })
end

local function Gold(battle)
  return Player.lab.startGold + (tonumber(battle.Gold) or 0) - Player.spent
end

local function TryBuild(battle)
  local lab = Player.lab
  local cost = BUILD_COST + BUILD_STEP * Player.built
  local cell = lab.cells[Player.nextCell]
  if cell == nil or #lab.towers == 0 or Gold(battle) < cost then return false end
  local tower = lab.towers[Player.built % #lab.towers + 1]
  Player.built = Player.built + 1
  Player.nextCell = Player.nextCell + 1
  Player.spent = Player.spent + cost
  battle:Input("BuildTower", { Player.built, tower.type, cell })
  return true
end

local function TryUpgrade(battle)
  local best
  for i = 1, math.min(Player.built, #Player.lab.towers) do
    local tower = Player.lab.towers[i]
    local level = Player.levels[tower.upgradeType] or 1
    if best == nil or level < best.level then best = { type = tower.upgradeType, level = level } end
  end
  if best == nil then return false end
  local cost = UPGRADE_COST * best.level
  if Gold(battle) < cost then return false end
  Player.spent = Player.spent + cost
  Player.levels[best.type] = best.level + 1
  battle:Input("TowerLevelUp", { best.type, best.level + 1 })
  return true
end

function Player.Step(battle)
  if battle.WavesCleared >= Player.wave and Player.wave < battle.WaveCount then
    Player.wave = Player.wave + 1
    battle:Input("SpawnWave", { Player.lab.level, Player.wave })
  end
  if battle.Steps % THINK_EVERY ~= 0 then return end
  -- Towers first while there is room; three per look at most, so that gold also goes to upgrades.
  for _ = 1, 3 do
    if not TryBuild(battle) then break end
  end
  TryUpgrade(battle)
end

return Player
