return { audio = { bgm = false, sound = true }, other = { 1, 2, "x" } }
