-- The demo's view-model: opens the demo panel (a scene file of the packages), binds its watchers
-- by path, pushes model values into them, plays the user (clicks, a toggle, typing, a quick
-- triple tap) and, once the gold count has danced to its value, reports what the controls show.
--
-- Show() returns the state the client reads: { done, error, shows }. Stop() ends it early (the
-- VM is about to go).
local demo_view = {}

local watchFrames = 300 -- the report is due long before this many frames

local function Bind(panel)
  local collector = panel:GetComponent(Halvern.MVVM.ViewWatcherCollector)
  local watchers = {}
  local list = collector:Collect(true)
  for i = 0, list.Count - 1 do
    watchers[list[i].Path] = list[i]
  end
  return watchers
end

local function Control(panel, path, type)
  return panel:Find(path):GetComponent(type)
end

local function Report(panel, model, goldSteps)
  local options = Control(panel, "Difficulty", Engine.Dropdown)
  local rows = panel:Find("Rows")
  local shown = 0
  for i = 0, rows.ChildCount - 1 do
    if rows:GetChild(i).ActiveFlag then shown = shown + 1 end
  end
  return string.format(
    "title '%s', gold %s in %d steps, health %.2f, %d of %d reward rows, sound %s, difficulty %s of %d, %d purchases, secret found %d time(s)",
    Control(panel, "Title", Engine.Text).text, Control(panel, "Gold", Engine.Text).text, goldSteps,
    Control(panel, "Health", Engine.Image).fillAmount, shown, rows.ChildCount,
    Control(panel, "Sound", Engine.Toggle).isOn and "on" or "off",
    options.options[options.value + 1], #options.options, model.purchases, model.secrets)
end

function demo_view.Show()
  local state = { done = false }
  local panel = Halvern.MVVM.ViewLoader.Load("Views/DemoPanel.json", nil)
  local w = Bind(panel)
  local model = { gold = 0, purchases = 0, secrets = 0 }

  -- The model's first values.
  w.title:OnModelChanged("Shop")
  w.gold:OnModelChanged(model.gold)
  w.hp:OnModelChanged(0.75)
  w.rows:OnModelChanged(4)
  w.rows:OnModelChanged(3)
  w.sound:OnModelChanged(true)
  w.options:OnModelChanged({ "Easy", "Normal", "Hard" })
  w.choice:OnModelChanged(1)

  -- What the user does goes back into the model.
  w.buy.Callback = function()
    model.purchases = model.purchases + 1
    model.gold = model.gold + 250
    w.gold:OnModelChanged(model.gold)
  end
  w.name.OnViewChanged = function(text) w.title:OnModelChanged("Shop of " .. text) end
  w.choice.OnViewChanged = function(index) model.choice = index end
  w.secret.Callback = function() model.secrets = model.secrets + 1 end

  -- The user.
  local buy = Control(panel, "Buy", Engine.Button)
  buy:Click()
  buy:Click()
  Control(panel, "Sound", Engine.Toggle):Click()
  Control(panel, "Name", Engine.InputField):Type("Ann")
  Control(panel, "Difficulty", Engine.Dropdown):Choose(2)
  local tap = Control(panel, "Secret", Engine.PointerArea)
  for _, t in ipairs({ 1.0, 1.2, 1.4, 1.6 }) do tap:PointerClick(t) end

  local frames, steps, last = 0, 0, Control(panel, "Gold", Engine.Text).text
  local hub = Halvern.UpdateManager.Instance.OnUpdate
  local function Watch()
    frames = frames + 1
    local gold = Control(panel, "Gold", Engine.Text).text
    if gold ~= last then steps, last = steps + 1, gold end
    if gold ~= tostring(model.gold) and frames < watchFrames then return end
    hub:Remove(Watch)
    state.shows = Report(panel, model, steps)
    if gold == tostring(model.gold) then
      state.done = true
    else
      state.error = "the gold count shows " .. gold .. " instead of " .. model.gold .. " after " .. frames .. " frames"
    end
    Engine.Destroy(panel)
  end
  hub:Add(Watch)
  state.stop = function() hub:Remove(Watch) end
  return state
end

return demo_view
