import { CONDITIONS_INVALID, CUSTOM_SUBJECT, actionsText, newAction, newRuleForm, ruleBody } from './automation';

describe('new rule body', () => {
  it('sends the first subject, no conditions for a blank text and a notification to the actor by default', () => {
    expect(ruleBody({ ...newRuleForm(), name: ' Welcome ', conditions: '   ', actions: [{ ...newAction(), title: 'Hi {{payload.employeeName}}' }] })).toEqual({
      body: { name: 'Welcome', eventType: 'zentrova-one.hrms.employee.created', actions: [{ type: 'notify', recipient: 'actor', title: 'Hi {{payload.employeeName}}' }] },
    });
  });
  it.each([
    ['a custom subject with blanks, trimmed', { subject: CUSTOM_SUBJECT, customSubject: '  zentrova-one.hrms.badge.issued ' }, 'zentrova-one.hrms.badge.issued'],
    ['an empty custom subject, as an empty text', { subject: CUSTOM_SUBJECT, customSubject: '' }, ''],
  ])('%s', (_name, patch, eventType) => {
    const made = ruleBody({ ...newRuleForm(), name: 'R', ...patch });
    expect('body' in made && made.body.eventType).toBe(eventType);
  });
  it.each([
    ['"{}" is valid JSON and is sent as an object', '{}', { body: {} }],
    ['a list is sent as it parses', '[{"path":"payload.type","op":"eq","value":"resignation"}]', { body: [{ path: 'payload.type', op: 'eq', value: 'resignation' }] }],
    ['a text that is not JSON sends nothing', '[{path: 1}]', { error: CONDITIONS_INVALID }],
  ])('conditions: %s', (_name, conditions, expected) => {
    const made = ruleBody({ ...newRuleForm(), name: 'R', conditions });
    if ('error' in expected) expect(made).toEqual(expected);
    else expect('body' in made && made.body.conditions).toEqual(expected.body);
  });
  it('an action switched from "Role" to "Event actor" keeps the typed role name in the form but sends none; a task sends no body', () => {
    const form = { ...newRuleForm(), name: 'R', actions: [{ ...newAction(), recipient: 'actor', roleName: 'HR', title: 'T' }, { ...newAction(), type: 'create_task', recipient: 'employee', employeeId: 'e1', title: 'Task', body: 'ignored' }] };
    const made = ruleBody(form);
    expect('body' in made && made.body.actions).toEqual([{ type: 'notify', recipient: 'actor', title: 'T' }, { type: 'create_task', recipient: 'employee', employeeId: 'e1', title: 'Task' }]);
    expect(form.actions[0]!.roleName).toBe('HR');
  });
  it('names action types with the first underscore as a blank', () => {
    expect(actionsText({ actions: [{ type: 'notify', recipient: 'actor', title: '' }, { type: 'create_task', recipient: 'actor', title: '' }] })).toBe('notify, create task');
  });
});
