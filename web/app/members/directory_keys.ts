/** Query keys of the organisation's directory; "org" is the organisation id, or "none". */
export const directoryKeys = {
  workspaces: (org: string) => ['workspaces', org] as const,
  allWorkspaces: () => ['workspaces'] as const,
  members: (org: string) => ['members', org] as const,
  roles: (org: string) => ['roles', org] as const,
  clients: (org: string) => ['clients', org] as const,
};
