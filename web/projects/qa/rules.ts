import { QA_PRIORITIES, QA_SEVERITIES, QA_STATUS_LABELS, QA_STATUS_ORDER, type QaBug, type QaModule, type QaWorkflow } from './types';

/** The label of a status; one outside the known set reads with its underscores as spaces. */
export function qaStatusLabel(status: string): string {
  return (QA_STATUS_LABELS as Record<string, string>)[status] ?? status.replace(/_/g, ' ');
}

/** Sort rank of a status; unknown ones come after every known one. */
export function qaStatusRank(status: string): number {
  const index = (QA_STATUS_ORDER as readonly string[]).indexOf(status);
  return index === -1 ? QA_STATUS_ORDER.length : index;
}

export const qaSeverityRank = (severity: string): number => {
  const index = (QA_SEVERITIES as readonly string[]).indexOf(severity);
  return index === -1 ? 9 : index;
};

export const qaPriorityRank = (priority: string): number => {
  const index = (QA_PRIORITIES as readonly string[]).indexOf(priority);
  return index === -1 ? 9 : index;
};

export const isExternalCapability = (capability: string | null | undefined): boolean => !!capability && capability.startsWith('EXTERNAL_');

export const hasQaPermission = (module: QaModule | null | undefined, key: string): boolean => !!module?.permissions.includes(key);

/**
 * The statuses the caller may move the bug to: a transition from the bug's
 * status counts when its roles hold the caller's capability, or its actors
 * name the reporter or assignee and the caller is that person. Nobody without
 * a capability, and no external user, gets any; no special case for
 * administrators. Answered in the order of the workflow's statuses.
 */
export function allowedQaTransitions(
  workflow: QaWorkflow | null | undefined,
  bug: Pick<QaBug, 'status' | 'reporterId' | 'assigneeId'>,
  capability: string | null | undefined,
  userId: string | null | undefined,
): string[] {
  if (!workflow || workflow.transitions.length === 0 || !capability || isExternalCapability(capability)) return [];
  const allowed = new Set<string>();
  for (const transition of workflow.transitions) {
    if (transition.from !== bug.status) continue;
    const actors = transition.actors ?? [];
    const byRole = transition.roles.includes(capability);
    const asReporter = actors.includes('reporter') && !!userId && bug.reporterId === userId;
    const asAssignee = actors.includes('assignee') && !!userId && bug.assigneeId === userId;
    if (byRole || asReporter || asAssignee) allowed.add(transition.to);
  }
  return workflow.statuses.map((status) => status.key).filter((key) => allowed.has(key));
}

export interface QaAccess {
  external: boolean;
  editFields: boolean;
  assign: boolean;
  delete: boolean;
  changeStatus: boolean;
  changeVisibility: boolean;
  addSubtasks: boolean;
  aiAssist: boolean;
  commentAndAttach: boolean;
}

/**
 * What the caller may do in a project. Until the module has loaded the caller
 * counts as `whileLoading` says: the detail view as external, the report dialog
 * as internal, both without permissions.
 */
export function qaAccess(module: QaModule | null | undefined, whileLoading: 'external' | 'internal' = 'external'): QaAccess {
  const external = module ? module.external || isExternalCapability(module.capability) : whileLoading === 'external';
  const can = (key: string) => hasQaPermission(module, key) && !external;
  const editFields = can('qa.edit');
  return {
    external,
    editFields,
    assign: can('qa.assign'),
    delete: can('qa.delete'),
    changeStatus: can('qa.change_status'),
    changeVisibility: can('qa.manage_visibility'),
    addSubtasks: can('qa.create'),
    aiAssist: can('qa.ai_use'),
    commentAndAttach: hasQaPermission(module, 'qa.create') || editFields,
  };
}

/** What an external user sees as the status: the external one, else the internal one. */
export const qaShownStatus = (bug: Pick<QaBug, 'status' | 'externalStatus'>, external: boolean): string =>
  external ? bug.externalStatus || bug.status : bug.status;

/** Anything an external user adds is visible to the client. */
export const qaAddedVisibility = (external: boolean, chosen: 'internal' | 'client_visible') => (external ? 'client_visible' : chosen);

interface UserLike {
  firstName?: string | null;
  lastName?: string | null;
  email?: string | null;
}

/** "—" without an id; else the full name, else the e-mail, else the first 8 characters of the id. */
export function qaUserLabel(users: ReadonlyMap<string, UserLike> | Readonly<Record<string, UserLike>>, id: string | null | undefined): string {
  if (!id) return '—';
  const user = users instanceof Map ? users.get(id) : (users as Record<string, UserLike>)[id];
  const name = user ? `${user.firstName ?? ''} ${user.lastName ?? ''}`.trim() : '';
  return name || user?.email || id.slice(0, 8);
}
