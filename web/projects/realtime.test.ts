import { QueryClient } from '@tanstack/react-query';
import { PROJECT_EVENTS, projectEventKeys, projectsRealtimeHandlers } from './realtime';

describe('project events', () => {
  it.each([
    ['project.updated', {}, [['projects']]],
    ['project.created', { projectId: 'p' }, [['projects'], ['project-activity', 'p']]],
    ['project.deleted', { projectId: 'p' }, [['projects'], ['project-activity', 'p']]],
    ['task.completed', { projectId: 'p' }, [['tasks', 'p'], ['project-activity', 'p']]],
    ['task.created', { projectId: 'p' }, [['tasks', 'p'], ['project-activity', 'p']]],
    ['task.updated', {}, []],
    ['project.comment.deleted', { projectId: 'p' }, [['project-comments', 'p'], ['project-activity', 'p']]],
    ['project.attachment.added', { projectId: 'p' }, [['project-attachments', 'p'], ['project-activity', 'p']]],
    ['approval.rejected', { projectId: 'p' }, [['approvals', 'p'], ['project-activity', 'p']]],
    ['approval.created', { projectId: '' }, []],
    ['approval.created', { projectId: 7 }, []],
  ])('%s %j makes %j stale', (event, payload, keys) => {
    expect(projectEventKeys(event, payload)).toEqual(keys);
  });

  it('listens for the fourteen events and only invalidates what exists under those keys', () => {
    expect(Object.keys(projectsRealtimeHandlers.events!)).toEqual([...PROJECT_EVENTS]);
    expect(PROJECT_EVENTS).toHaveLength(14);
    const client = new QueryClient();
    client.setQueryData(['tasks', 'p1'], []);
    client.setQueryData(['tasks', 'p2'], []);
    client.setQueryData(['projects', 'org-1'], []);
    projectsRealtimeHandlers.events!['task.updated']!({ projectId: 'p1' }, { client, organisationId: 'org-1', now: () => 0 });
    expect(client.getQueryState(['tasks', 'p1'])!.isInvalidated).toBe(true);
    expect(client.getQueryState(['tasks', 'p2'])!.isInvalidated).toBe(false);
    expect(client.getQueryState(['projects', 'org-1'])!.isInvalidated).toBe(false);
    // An event for a project the client has no data for creates nothing.
    projectsRealtimeHandlers.events!['approval.created']!({ projectId: 'p9' }, { client, organisationId: 'org-1', now: () => 0 });
    expect(client.getQueryCache().findAll({ queryKey: ['approvals'] })).toHaveLength(0);
  });
});
