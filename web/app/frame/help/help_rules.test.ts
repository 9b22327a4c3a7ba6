import type { Tutorial } from './api';
import { filterTutorials, helpModuleForView, helpTabOf, NO_FILTERS, tutorialAction } from './help_rules';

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

  it.each([
    ['faqs', [], 'faqs'],
    ['tickets', ['tickets'], 'tickets'],
    ['tickets', [], 'tutorials'],
    ['contact', ['tickets'], 'tutorials'],
    [null, ['tickets'], 'tutorials'],
  ] as const)('stored tab %j with feature tabs %j shows %s', (stored, featureTabs, tab) => {
    expect(helpTabOf(stored, featureTabs)).toBe(tab);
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
});
