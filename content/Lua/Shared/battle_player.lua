-- A simple player of campaign levels, headless, through BattleAgent: it builds towers of the
-- three kinds beside the monster paths with the gold it has, raises their levels when gold is
-- left over, starts the waves one after another and follows the gold, kill and game-over
-- events until the level is won or lost.
--
-- The player steps the battle itself (the agent's driver is switched off), so a level plays as
-- fast as the machine allows and the same levels, seed and choices give the same battle, step
-- for step. Start spreads the levels over frames of the per-frame hub; PlayLevel plays one level
-- at once (for tests and benchmarks).
local player = {}

-- The player's deck: one tower of each kind, with the upgrade line its levels belong to.
player.Deck = {
  { type = 1101, upgradeType = 11 }, -- guard (melee)
  { type = 1201, upgradeType = 12 }, -- archer (range)
  { type = 1301, upgradeType = 13 }, -- mage (magic)
}
player.StartGold = 60
player.TowerCost = 20
-- A level-up of a tower line costs this times the level it reaches.
player.LevelCost = 25
player.MaxTowers = 6
-- Battle steps of 0.1 s a wave may take before the level counts as unfinished.
player.WaveStepLimit = 3000
-- Steps the hub-driven player runs per frame.
player.StepsPerFrame = 400

local function Address(x, y)
  return y - 100 * x
end

local function Cell(address)
  -- x = address / -100 truncated, y = the remainder, which takes the sign of the address.
  local q = address / -100
  local x = math.tointeger(q >= 0 and math.floor(q) or math.ceil(q))
  return x, address + 100 * x
end

-- Free cells beside the current paths, nearest the start first, that keep every start
-- connected to the end.
local function BuildCells(agent, taken)
  local grids = agent.battle.map.mapData.mapGrids
  local onPath = {}
  local order = {}
  for _, path in pairs(agent:GetMapPaths()) do
    for _, address in pairs(path) do
      if not onPath[address] then
        onPath[address] = true
        order[#order + 1] = address
      end
    end
  end
  local cells = {}
  local seen = {}
  for _, address in ipairs(order) do
    local x, y = Cell(address)
    for _, d in ipairs({ { 0, 1 }, { 0, -1 }, { 1, 0 }, { -1, 0 } }) do
      local nx, ny = x + d[1], y + d[2]
      local candidate = Address(nx, ny)
      local grid = grids[GridPos(nx, ny)]
      if grid and grid.brush == Brush.Empty and not onPath[candidate] and not taken[candidate]
          and not seen[candidate] then
        seen[candidate] = true
        cells[#cells + 1] = candidate
      end
    end
  end
  return cells
end

-- One level from its creation to its end. options: level, seed, build (false: builds nothing),
-- waves (how many to play at most), onEvent(text) (every event, in order). Returns a
-- coroutine-style stepper: each call runs up to `steps` battle steps and returns the report
-- once the level is over.
function player.NewLevel(options)
  local levelId = options.level
  local log = options.onEvent or function() end
  -- The battle takes its models from the pool registry; the demo registers no pools, but
  -- without a registry every spawn would log an error.
  if not EzPool.instance then EzPool() end
  local report = {
    level = levelId,
    waves = 0,
    kills = 0,
    gold = 0,
    result = "unfinished",
    steps = 0,
    towers = 0,
    levelUps = 0,
    damage = {},
  }
  local purse = player.StartGold
  -- Set when gold came in: the player only thinks about spending then.
  local richer = true
  local object = Engine.SceneObject("BattleAgent " .. levelId)
  Engine.SceneObject("Pool", object)
  local agent = object:AddComponent("BattleAgent")

  local battleTable = {
    AddGoldInt = function(gold)
      purse = purse + gold
      richer = true
      report.gold = report.gold + gold
      log("gold " .. gold)
    end,
    AddGold = function(text)
      local gold = tonumber(text) or 0
      purse = purse + gold
      richer = true
      report.gold = report.gold + gold
      log("gold " .. text)
    end,
    KillEnemy = function()
      report.kills = report.kills + 1
      log("kill")
    end,
  }
  local info = BattleInfo()
  info.mapId = levelId
  info.rainbow = Rainbow()
  info.towerKindLevels = { 0, 0, 0, 0 }
  info.seed = options.seed or 1
  agent:CreateBattle(battleTable, info)
  agent.battleUpdate.Enabled = false
  local battle = agent.battle
  battle.map:GenNewPath()

  local over = nil
  battle.battleEvent.GameOverEvent:Add(function(win)
    over = win
    log(win and "wave won" or "lost")
  end)
  battle.battleEvent.MonsterSpawned:Add(function(id) log("spawn " .. id) end)

  local towers = {}
  local taken = {}
  local lineLevels = {}
  local nextTower = 1
  local damage = {}

  local function Spend()
    if options.build == false or not richer then return end
    richer = false
    while purse >= player.TowerCost and #towers < player.MaxTowers do
      local cells = BuildCells(agent, taken)
      local placed = false
      for _, address in ipairs(cells) do
        local plan = {}
        for a in pairs(taken) do plan[a] = true end
        plan[address] = true
        if agent:EditMoveTower(plan) then
          local card = player.Deck[(nextTower - 1) % #player.Deck + 1]
          local go = Engine.SceneObject("Tower " .. nextTower)
          agent:BuildTower(nextTower, card.type, go, address)
          towers[#towers + 1] = { id = nextTower, card = card, address = address }
          taken[address] = true
          nextTower = nextTower + 1
          purse = purse - player.TowerCost
          report.towers = report.towers + 1
          log("build " .. card.type .. " at " .. address)
          placed = true
          break
        end
      end
      if not placed then break end
    end
    -- Gold left over raises the level of the cheapest tower line.
    for _, card in ipairs(player.Deck) do
      local level = lineLevels[card.upgradeType] or 1
      local cost = player.LevelCost * (level + 1)
      if #towers >= player.MaxTowers and purse >= cost then
        lineLevels[card.upgradeType] = level + 1
        agent:TowerLevelUp(card.upgradeType, level + 1)
        purse = purse - cost
        report.levelUps = report.levelUps + 1
        log("level " .. card.upgradeType .. " " .. (level + 1))
      end
    end
  end

  local function AddDamage()
    for _, entry in pairs(agent:GetDamageAnalytics()) do
      if entry.isTower then
        local sum = damage[entry.id] or BigInteger(0)
        damage[entry.id] = sum + BigInteger(entry.damage)
      end
    end
  end

  local function Finish()
    AddDamage()
    local ids = {}
    for id in pairs(damage) do ids[#ids + 1] = id end
    table.sort(ids)
    for _, id in ipairs(ids) do
      report.damage[#report.damage + 1] = { tower = id, damage = tostring(damage[id]) }
    end
    Engine.Destroy(object)
    return report
  end

  local waves = math.min(options.waves or 10, battle.map.MapLevels.Count)
  local wave = 0
  local waveSteps = 0
  local done = false

  local function NextWave()
    AddDamage()
    wave = wave + 1
    waveSteps = 0
    over = nil
    Spend()
    agent:SpawnWave(levelId, wave)
    report.waves = wave
    log("wave " .. wave)
  end

  return function(steps)
    if done then return report end
    for _ = 1, steps do
      if wave == 0 then NextWave() end
      battle:Update()
      report.steps = report.steps + 1
      waveSteps = waveSteps + 1
      Spend()
      if over == false then
        report.result = "lost"
        done = true
      elseif over == true then
        if wave >= waves then
          report.result = "won"
          done = true
        else
          NextWave()
        end
      elseif waveSteps >= player.WaveStepLimit then
        done = true
      end
      if done then return Finish() end
    end
    return nil
  end
end

-- Plays one level to its end at once and returns its report.
function player.PlayLevel(options)
  local step = player.NewLevel(options)
  local report
  repeat
    report = step(1000)
  until report
  return report
end

-- Plays the levels one after another over frames of the per-frame hub. The state it returns
-- holds `levels` (one report per finished level), `done` and `error` (text, when a level
-- raised); `stop()` leaves the hub.
function player.Start(options)
  local state = { levels = {}, done = false, error = nil }
  local queue = {}
  for i, level in ipairs(options.levels) do
    queue[i] = { level = level, seed = options.seed, build = not (options.idle and options.idle[level]) }
  end
  local index = 1
  local step = nil
  local hub = Halvern.UpdateManager.Instance.OnUpdate
  local function Frame()
    if state.done then return end
    local ok, err = pcall(function()
      if not step then step = player.NewLevel(queue[index]) end
      local report = step(player.StepsPerFrame)
      if report then
        state.levels[#state.levels + 1] = report
        step = nil
        index = index + 1
        if index > #queue then state.done = true end
      end
    end)
    if not ok then
      state.error = tostring(err)
      state.done = true
    end
  end
  hub:Add(Frame)
  function state.stop()
    hub:Remove(Frame)
  end
  return state
end

return player
