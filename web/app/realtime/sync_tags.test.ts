import { syncKeys } from './sync_tags';

it.each([
  ['hrms.leave.updated', undefined, [['hrms'], ['hrms-integrations']]],
  ['interview.session', undefined, [['interview']]],
  ['file.updated', 'f1', [['files', 'o1'], ['file', 'f1']]],
  ['file', undefined, [['files', 'o1']]],
  ['user.updated', undefined, [['me'], ['users']]],
  [
    'organisation.roles.changed',
    undefined,
    [['organisations'], ['members', 'o1'], ['invitations', 'o1'], ['roles', 'o1'], ['workspaces', 'o1'], ['permissions', 'o1'], ['me-context']],
  ],
  ['workspace.created', undefined, [['workspaces', 'o1']]],
  ['client.updated', undefined, [['clients', 'o1']]],
  ['guest.invited', undefined, [['clients', 'o1']]],
  ['ai.action', undefined, [['ai-pending-actions']]],
  ['social.post.created', undefined, [['social']]],
  ['', undefined, []],
])('the tag %s (resource %s) makes %j stale', (tag, resourceId, keys) => {
  expect(syncKeys(tag, resourceId, 'o1')).toEqual(keys);
});
