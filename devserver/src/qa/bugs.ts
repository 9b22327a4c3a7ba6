/** Bug fields as the client sends them: checked, trimmed and refused with one clear answer. */
import type { App } from '../core/app.ts';
import { Fields, ID_PATTERN } from '../core/validate.ts';
import { dateOf, oneOf, planOf } from '../projects/projects.ts';
import type { Project } from '../projects/records.ts';
import { BUG_TYPES, PRIORITIES, SEVERITIES, VISIBILITIES, type Bug } from './records.ts';

const TEXTS = {
  description: 20_000, stepsToReproduce: 20_000, expectedResult: 5000, actualResult: 5000, environment: 200, platform: 200, browser: 200, os: 200,
  appVersion: 100, reproductionRate: 100, category: 100, releaseName: 100,
} as const;

/** Fields an external reporter may not set. */
export const INTERNAL_FIELDS = ['assigneeId', 'qaOwnerId', 'components', 'taskId', 'sprintId', 'milestoneId', 'releaseName', 'dueDate', 'visibility'] as const;

/** Read only for every client: the server sets them. */
const SERVER_FIELDS = ['id', 'bugKey', 'projectId', 'classification', 'status', 'slaResponseBreached', 'slaResolutionBreached', 'reporterId', 'createdAt', 'updatedAt', 'resolvedAt', 'closedAt'];

const textList = (f: Fields, body: Record<string, unknown>, name: string): string[] => {
  const value = body[name];
  if (value === undefined || value === null) return [];
  if (!Array.isArray(value) || value.length > 50 || value.some((x) => typeof x !== 'string' || x.length > 60)) {
    f.problem(`${name} must be a list of at most 50 texts of at most 60 characters`);
    return [];
  }
  return [...new Set((value as string[]).map((x) => x.trim()).filter(Boolean))];
};

/**
 * The fields of a create (`partial` false) or of a change (only those present). Ids must name
 * things of this project: QA members, its tasks, sprints, milestones and bugs.
 */
export function bugFields(app: App, project: Project, body: Record<string, unknown>, qaMembers: readonly string[], partial: boolean): Partial<Bug> {
  const f = new Fields(body);
  const out: Partial<Bug> = {};
  const has = (name: string) => !partial || body[name] !== undefined;
  for (const name of SERVER_FIELDS) {
    if (body[name] === undefined) continue;
    f.problem(name === 'status' && partial ? 'status changes go through the workflow' : `${name} is set by the server`);
  }
  if (has('title')) out.title = f.text('title', { max: 300 });
  for (const [name, max] of Object.entries(TEXTS)) {
    if (body[name] === undefined) continue;
    (out as Record<string, unknown>)[name] = body[name] === null ? null : f.text(name, { optional: true, max }) || null;
  }
  if (body.severity !== undefined || !partial) out.severity = oneOf(f, body, 'severity', SEVERITIES, 'major');
  if (body.priority !== undefined || !partial) out.priority = oneOf(f, body, 'priority', PRIORITIES, 'medium');
  if (body.type !== undefined || !partial) out.type = oneOf(f, body, 'type', BUG_TYPES, 'bug');
  if (body.visibility !== undefined) out.visibility = oneOf(f, body, 'visibility', VISIBILITIES, 'internal');
  if (body.labels !== undefined) out.labels = textList(f, body, 'labels');
  if (body.components !== undefined) out.components = textList(f, body, 'components');
  for (const name of ['assigneeId', 'qaOwnerId'] as const) {
    const value = body[name];
    if (value === undefined) continue;
    if (value !== null && value !== '' && (typeof value !== 'string' || !qaMembers.includes(value))) f.problem(`${name} must name a QA member of the project`);
    else out[name] = (value || null) as string | null;
  }
  if (body.taskId !== undefined) {
    const value = body.taskId;
    const task = typeof value === 'string' && ID_PATTERN.test(value) ? app.store.tasks.get(value) : undefined;
    if (value !== null && value !== '' && (!task || task.projectId !== project.id)) f.problem('taskId must name a task of the project');
    else out.taskId = task?.id ?? null;
  }
  if (body.sprintId !== undefined) out.sprintId = planOf(app, f, body, 'sprintId', project.id);
  if (body.milestoneId !== undefined) out.milestoneId = planOf(app, f, body, 'milestoneId', project.id);
  if (body.dueDate !== undefined) out.dueDate = dateOf(f, body, 'dueDate');
  // null (or empty) takes a subtask out from under its parent.
  if (body.parentBugId === null || body.parentBugId === '') out.parentBugId = null;
  else if (body.parentBugId !== undefined) {
    const parent = typeof body.parentBugId === 'string' && ID_PATTERN.test(body.parentBugId) ? app.store.qaBugs.get(body.parentBugId) : undefined;
    if (!parent || parent.projectId !== project.id || parent.deletedAt) f.problem('parentBugId must name a bug of the project');
    else out.parentBugId = parent.id;
  }
  if (body.confirmSecurityShare !== undefined && typeof body.confirmSecurityShare !== 'boolean') f.problem('confirmSecurityShare must be a boolean value');
  f.check();
  return out;
}
