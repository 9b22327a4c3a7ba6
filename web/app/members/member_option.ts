/** One organisation member as pickers and the palette show it. */
export interface MemberOption {
  userId: string;
  name: string;
  email: string;
  roleName: string;
  external: boolean;
}

/** Whether a role name marks a member from outside the organisation ("client" or "external", any case). */
export function isExternalRoleName(name: string | null | undefined): boolean {
  return /client|external/i.test(name ?? '');
}

/** The options whose name, e-mail or role holds the query (all for a blank query). */
export function filterMemberOptions(options: readonly MemberOption[], query: string): MemberOption[] {
  const needle = query.trim().toLowerCase();
  if (!needle) return [...options];
  return options.filter((o) => `${o.name}\n${o.email}\n${o.roleName}`.toLowerCase().includes(needle));
}
