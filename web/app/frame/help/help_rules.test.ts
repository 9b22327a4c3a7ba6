import type { Tutorial } from './api';
import { addAttachments, filterTutorials, helpModuleForView, helpTabOf, NO_FILTERS, ticketReady, tutorialAction } from './help_rules';

const tutorial = (patch: Partial<Tutorial>): Tutorial => ({
  id: 't', slug: 't', title: 'Title', description: '', type: 'article', moduleId: 'collaboration', category: 'basics', estimatedMinutes: 3,
  status: 'not_started', currentStep: 0, completedSteps: [], stale: false, lastViewedAt: null, content: {}, ...patch,
});

describe('help rules', () => {
  it.each([
    ['payroll', 'hrms'], ['my-career', 'hrms'], ['hr-dashboard', 'hrms'], ['talent-pool', 'interview'], ['ai-interview', 'interview'],
    ['settings', 'admin'], ['platform', 'admin'], ['channel', 'collaboration'], ['home', 'collaboration'], ['my-engagement', 'collaboration'],
  ])('view %s belongs to module %s', (view, module) => {
    expect(helpModuleForView(view)).toBe(module);
  });

  it.each([['faqs', 'faqs'], ['tickets', 'tickets'], ['contact', 'tutorials'], [null, 'tutorials']])('stored tab %j shows %s', (stored, tab) => {
    expect(helpTabOf(stored)).toBe(tab);
  });

  it.each([
    [{ status: 'in_progress', stale: false }, 'Continue'],
    [{ status: 'completed', stale: true }, 'Retake'],
    [{ status: 'completed', stale: false }, 'Review'],
    [{ status: 'not_started', stale: false }, 'Start'],
  ] as const)('a tutorial %j offers %s', (t, label) => {
    expect(tutorialAction(t)).toBe(label);
  });

  it('filters tutorials by text, module, type and status', () => {
    const list = [
      tutorial({ id: 'a', title: 'Apply for leave', moduleId: 'hrms', type: 'workflow' }),
      tutorial({ id: 'b', title: 'Channels', description: 'Create and invite', status: 'completed' }),
    ];
    expect(filterTutorials(list, { ...NO_FILTERS, search: 'HRMS' }).map((t) => t.id)).toEqual(['a']);
    expect(filterTutorials(list, { ...NO_FILTERS, search: 'invite' }).map((t) => t.id)).toEqual(['b']);
    expect(filterTutorials(list, { ...NO_FILTERS, type: 'workflow' }).map((t) => t.id)).toEqual(['a']);
    expect(filterTutorials(list, { ...NO_FILTERS, status: 'completed', moduleId: 'collaboration' }).map((t) => t.id)).toEqual(['b']);
  });

  it('ignores an attachment with the same name and size as one already added', () => {
    const a = { name: 'shot.png', size: 10 };
    expect(addAttachments([a], [{ name: 'shot.png', size: 10 }, { name: 'shot.png', size: 11 }])).toEqual([a, { name: 'shot.png', size: 11 }]);
  });

  it.each([
    [{ subject: 'S', assigneeRoleId: 'r', description: 'D' }, true],
    [{ subject: ' ', assigneeRoleId: 'r', description: 'D' }, false],
    [{ subject: 'S', assigneeRoleId: '', description: 'D' }, false],
    [{ subject: 'S', assigneeRoleId: 'r', description: '' }, false],
  ])('a ticket %j is ready: %s', (t, ready) => {
    expect(ticketReady(t)).toBe(ready);
  });
});
