/** Agent-run statuses: which are active and how they read. */

const ACTIVE = new Set(['queued', 'planning', 'editing', 'verifying', 'opening_pr']);

export const isActiveAgentRun = (status: string) => ACTIVE.has(status);

export const AGENT_STATUS_LABELS: Readonly<Record<string, string>> = {
  queued: 'Queued', planning: 'Planning', editing: 'Editing', verifying: 'Verifying', opening_pr: 'Opening PR',
  completed: 'Completed', failed: 'Failed', cancelled: 'Cancelled',
};

/** The label of a status; an unknown status shows as it is. */
export const agentStatusLabel = (status: string) => AGENT_STATUS_LABELS[status] ?? status;

/** The list polls every 3 s while any listed run is active, and stops by itself when none is. */
export const agentListInterval = (runs: ReadonlyArray<{ status: string }> | undefined): number | false =>
  runs?.some((r) => isActiveAgentRun(r.status)) ? 3000 : false;

/** One run polls every 2 s while it is active. */
export const agentRunInterval = (run: { status: string } | undefined): number | false => (run && isActiveAgentRun(run.status) ? 2000 : false);
