import type { DataScope, PermissionUser } from '@zentrova-one/authorization';
import { WIDGET_CATALOGUE, selectWidgets } from './widget_catalogue';

const user = (permissions: string[], dataScopes: DataScope[] = []): PermissionUser => ({
  id: 'u1',
  organisationId: 'o1',
  permissions,
  dataScopes,
  isSuperAdmin: false,
  roleName: 'Guest',
  roleCategory: 'guest',
});
const ids = (who: PermissionUser | null) => selectWidgets(who).map((w) => w.id);

describe('choosing widgets', () => {
  it('has the fourteen widgets', () => expect(WIDGET_CATALOGUE).toHaveLength(14));

  it.each<[string, PermissionUser | null, string[]]>([
    ['nobody', null, []],
    ['a guest with no widget permission', user(['collaboration.access']), []],
    ['a guest with only the widget permission', user(['dashboard.widget.view']), ['daily-brief']],
    ['any one of the permissions', user(['hrms.attendance.approve']), ['pending-hr-approvals']],
    ['a pattern covers a widget', user(['interview.interview.*']), ['interviews-today', 'pending-evaluations']],
    [
      'a recruiter limited to own records sees no positions and no pipeline',
      user(['interview.*'], [{ module: 'interview', scope: 'own' }]),
      ['interviews-today', 'pending-evaluations'],
    ],
    [
      'an "all modules" own scope counts too',
      user(['interview.job.view'], [{ module: '*', scope: 'own' }]),
      [],
    ],
    [
      'one wider scope beside own keeps them',
      user(['interview.job.view', 'interview.candidate.view'], [{ module: 'interview', scope: 'own' }, { module: '*', scope: 'team' }]),
      ['open-positions', 'candidate-pipeline'],
    ],
    [
      'own scopes of another module do not hide them',
      user(['interview.job.view'], [{ module: 'hrms', scope: 'own' }]),
      ['open-positions'],
    ],
    ['no scopes at all keep them', user(['interview.job.view']), ['open-positions']],
  ])('%s', (_name, who, want) => expect(ids(who)).toEqual(want));
});
