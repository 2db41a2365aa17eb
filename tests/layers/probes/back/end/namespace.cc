namespace lentar::core {
}  // namespace lentar::core
