-- A short conversation with the game server's echo application through the network front:
-- three messages of growing size (the last one larger than a socket read, so it comes back in
-- pieces), each sent once the one before has come back whole and unchanged. The state table
-- is what the client reports: sent, echoed, bytes, drops, done and error.
local echo_talk = {}

local SIZES = { 0, 1000, 20000 }

-- Message i of a launch: a text naming it, then a filler through every byte value.
function echo_talk.Message(launch, i)
  local filler = {}
  for k = 0, SIZES[i] - 1 do
    filler[#filler + 1] = string.char((k * 7 + i - 1) % 256)
  end
  return string.format("ravelmoor launch %d, message %d of %d", launch, i, #SIZES) .. table.concat(filler)
end

-- Connects to host:port and starts the conversation; returns its state table.
function echo_talk.Start(host, port, launch)
  local network = Halvern.NetworkManager.Instance
  local state = { sent = 0, echoed = 0, bytes = 0, drops = 0, done = false }
  local expected, received = nil, ""

  local function SendNext()
    if state.sent == #SIZES then
      state.done = true
      Halvern.Log.Info("Game server echoed", state.echoed, "messages,", state.bytes, "bytes")
      network:Disconnect()
      return
    end
    state.sent = state.sent + 1
    expected, received = echo_talk.Message(launch, state.sent), ""
    network:Send(expected)
  end

  -- The front calls this with true or false when the connection comes up or goes down, with
  -- the bytes received, or with nothing when a resumption was refused.
  network.LuaDispatch = function(...)
    if state.done or state.error then return end
    if select("#", ...) == 0 then
      state.error = "the game server refused to resume the session"
      return
    end
    local value = ...
    if value == true then
      if state.sent == 0 then SendNext() end
    elseif value == false then
      state.drops = state.drops + 1
    else
      received = received .. value
      if received ~= expected:sub(1, #received) then
        state.error = "the echo of message " .. state.sent .. " differs from what was sent"
      elseif #received == #expected then
        state.echoed = state.echoed + 1
        state.bytes = state.bytes + #expected
        SendNext()
      end
    end
  end

  Halvern.Log.Info("Connecting to the game server at", host .. ":" .. port)
  network:Connect(host, port)
  return state
end

return echo_talk
