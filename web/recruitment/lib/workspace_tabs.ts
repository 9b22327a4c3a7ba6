/** The recruitment workspace's tabs and which the member sees. */
export const WORKSPACE_TABS: ReadonlyArray<{ id: string; label: string; any: readonly string[] }> = [
  { id: 'overview', label: 'Overview', any: ['interview.job.view', 'interview.candidate.view', 'interview.interview.view'] },
  { id: 'jobs', label: 'Job openings', any: ['interview.job.view'] },
  { id: 'candidates', label: 'Candidates', any: ['interview.candidate.view'] },
  { id: 'sessions', label: 'Sessions', any: ['interview.interview.view'] },
  { id: 'evaluations', label: 'Evaluations', any: ['interview.interview.evaluate'] },
  { id: 'decisions', label: 'Decisions', any: ['interview.decision.view'] },
  { id: 'templates', label: 'Templates', any: ['interview.template.view'] },
];

export const visibleTabs = (can: (p: string) => boolean) => WORKSPACE_TABS.filter((t) => t.any.some(can));

/** The shown tab: the selected one when visible, else the first visible, else overview. */
export function shownTab(selected: string, visible: ReadonlyArray<{ id: string }>): string {
  if (visible.some((t) => t.id === selected)) return selected;
  return visible[0]?.id ?? 'overview';
}
