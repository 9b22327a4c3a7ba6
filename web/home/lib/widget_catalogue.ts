import { canAny, scopesFor, type PermissionUser } from '@zentrova-one/authorization';

export type WidgetId =
  | 'daily-brief'
  | 'my-attendance'
  | 'my-tasks'
  | 'my-leave'
  | 'upcoming-meetings'
  | 'recent-conversations'
  | 'recent-projects'
  | 'hrms-overview'
  | 'pending-hr-approvals'
  | 'open-positions'
  | 'candidate-pipeline'
  | 'interviews-today'
  | 'pending-evaluations'
  | 'people';

export interface WidgetEntry {
  id: WidgetId;
  title: string;
  /** Any one of them shows the widget. */
  permissions: readonly string[];
  /** Hidden when every data scope of the module is one of these. */
  excludeScopeTypes: readonly string[];
  gridClass: string;
}

const entry = (id: WidgetId, title: string, permissions: string[], excludeScopeTypes: string[] = [], gridClass = ''): WidgetEntry => ({
  id,
  title,
  permissions,
  excludeScopeTypes,
  gridClass,
});

export const WIDGET_CATALOGUE: readonly WidgetEntry[] = [
  entry('daily-brief', 'AI daily brief', ['dashboard.widget.view'], [], 'md:col-span-2'),
  entry('my-attendance', 'Quick check in', ['hrms.attendance.view']),
  entry('my-tasks', 'My tasks', ['collaboration.task.view']),
  entry('my-leave', 'My leave', ['hrms.leave.view']),
  entry('upcoming-meetings', 'Upcoming meetings', ['collaboration.meeting.view']),
  entry('recent-conversations', 'Recent conversations', ['collaboration.message.view']),
  entry('recent-projects', 'Recent projects', ['collaboration.project.view']),
  entry('hrms-overview', 'People overview', ['hrms.analytics.view']),
  entry('pending-hr-approvals', 'Pending approvals', ['hrms.leave.approve', 'hrms.attendance.approve']),
  entry('open-positions', 'Open positions', ['interview.job.view'], ['own']),
  entry('candidate-pipeline', 'Candidate pipeline', ['interview.candidate.view'], ['own']),
  entry('interviews-today', 'Interviews', ['interview.interview.view']),
  entry('pending-evaluations', 'Pending evaluations', ['interview.interview.evaluate', 'interview.decision.view']),
  entry('people', 'People', ['hrms.employee.view']),
];

/**
 * Whether the member sees the widget: any of its permissions held, and, for a
 * widget with excluded scope types, not when the member's scopes for the
 * module of its first permission are all of the excluded types.
 */
export function isWidgetShown(user: PermissionUser | null | undefined, widget: WidgetEntry): boolean {
  if (!canAny(user, widget.permissions)) return false;
  if (widget.excludeScopeTypes.length === 0) return true;
  const module = widget.permissions[0]?.split('.')[0] ?? '';
  const scopes = scopesFor(user, module);
  return scopes.length === 0 || !scopes.every((s) => widget.excludeScopeTypes.includes(s.scope));
}

export function selectWidgets(user: PermissionUser | null | undefined): WidgetEntry[] {
  return WIDGET_CATALOGUE.filter((widget) => isWidgetShown(user, widget));
}
