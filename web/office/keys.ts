/** Query keys of office documents, all under "office" and the organisation, so one prefix refreshes them all. */
export const officeKeys = {
  all: () => ['office'] as const,
  org: (org: string) => ['office', org] as const,
  folders: (org: string) => ['office', org, 'folders'] as const,
  templates: (org: string) => ['office', org, 'templates'] as const,
  document: (org: string, id: string) => ['office', org, 'document', id] as const,
};
