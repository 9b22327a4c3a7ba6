import type { PermissionUser } from '@zentrova-one/authorization';
import type { CreateActionDefinition } from '../../manifest';
import { CREATE_ACTIONS } from '../feature_registry';
import { quickActionsFor } from './quick_actions';

const user = (permissions: string[]): PermissionUser => ({
  id: 'u', organisationId: 'o', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});

describe('quick actions', () => {
  it.each([
    ['a member', ['collaboration.message.*', 'collaboration.channel.create'], ['New message', 'Create channel']],
    ['an administrator', ['collaboration.*'], ['New message', 'Create channel', 'Create project', 'Schedule meeting', 'New canvas']],
    ['a guest', ['collaboration.message.view'], []],
    ['an external collaborator', ['collaboration.message.send'], ['New message']],
    ['a member who may make a canvas but not open the whiteboard', ['collaboration.canvas.create'], []],
  ])('offers %s the quick actions it may take, in the features\' order', (_who, permissions, labels) => {
    expect(quickActionsFor(user(permissions), CREATE_ACTIONS).map((a) => a.label)).toEqual(labels);
  });

  it('offers no quick action without a dialog or a view', () => {
    const bare = { ...CREATE_ACTIONS[0]!, dialog: undefined, view: undefined } satisfies CreateActionDefinition;
    expect(quickActionsFor(user(['*']), [bare, CREATE_ACTIONS[1]!]).map((a) => a.kind)).toEqual([CREATE_ACTIONS[1]!.kind]);
  });
});
