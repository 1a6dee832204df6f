{
  "skillActions": []
}
