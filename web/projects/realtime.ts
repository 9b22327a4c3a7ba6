import type { QueryKey } from '@tanstack/react-query';
import type { FeatureEventHandler, RealtimeHandlers } from '../app/realtime';
import { projectKeys } from './keys';

/** The events of a project room, in the order the server names them. */
export const PROJECT_EVENTS = [
  'project.created',
  'project.updated',
  'project.deleted',
  'task.created',
  'task.updated',
  'task.completed',
  'project.comment.created',
  'project.comment.updated',
  'project.comment.deleted',
  'project.attachment.added',
  'project.attachment.removed',
  'approval.created',
  'approval.approved',
  'approval.rejected',
] as const;

/**
 * The keys an event makes stale: project lifecycle events every projects list,
 * then, when the payload names its project, the family the event belongs to
 * and always that project's activity. There is no task deletion event: a task
 * deleted elsewhere goes at the next refetch of its project's tasks.
 */
export function projectEventKeys(event: string, payload: Record<string, unknown>): QueryKey[] {
  const keys: QueryKey[] = [];
  if (event === 'project.created' || event === 'project.updated' || event === 'project.deleted') keys.push(projectKeys.all());
  const projectId = typeof payload.projectId === 'string' && payload.projectId !== '' ? payload.projectId : null;
  if (!projectId) return keys;
  if (event.startsWith('task.')) keys.push(projectKeys.tasks(projectId));
  else if (event.startsWith('project.comment.')) keys.push(projectKeys.comments(projectId));
  else if (event.startsWith('project.attachment.')) keys.push(projectKeys.attachments(projectId));
  else if (event.startsWith('approval.')) keys.push(projectKeys.approvals(projectId));
  keys.push(projectKeys.activity(projectId));
  return keys;
}

const handlerOf = (event: string): FeatureEventHandler => (payload, { client }) => {
  for (const queryKey of projectEventKeys(event, payload)) void client.invalidateQueries({ queryKey });
};

export const projectsRealtimeHandlers: RealtimeHandlers = {
  events: Object.fromEntries(PROJECT_EVENTS.map((event) => [event, handlerOf(event)])),
};
