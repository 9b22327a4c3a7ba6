import type { App } from '../core/app.ts';
import { canReadFile } from '../files/files.ts';
import { badRequest, forbidden, notFound } from '../core/http.ts';
import { TICKETS } from '../hrms/ops/families.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { holds } from '../organisations/roles.ts';
import type { Router } from '../core/router.ts';
import type { Ticket, TutorialProgress } from './records.ts';
import { Fields, ID_PATTERN } from '../core/validate.ts';

interface TutorialDef {
  id: string;
  slug: string;
  title: string;
  description: string;
  type: 'checklist' | 'walkthrough' | 'article' | 'workflow' | 'video';
  moduleId: 'dashboard' | 'collaboration' | 'hrms' | 'interview' | 'admin';
  category: string;
  estimatedMinutes: number;
  content: Record<string, unknown>;
  /** A permission the member needs to see it; none for everyone. */
  needs?: string;
}

const step = (id: string, title: string, body: string, extra: Record<string, unknown> = {}) => ({ id, title, body, description: body, ...extra });

/** The tutorials of the development server: a few per module, shown by what the member's role opens. */
export const TUTORIALS: readonly TutorialDef[] = [
  { id: 'tut-getting-started', slug: 'getting-started', title: 'Get started with Zentrova One', description: 'Set up your profile and find your way around.', type: 'checklist', moduleId: 'dashboard', category: 'getting-started', estimatedMinutes: 5,
    content: { steps: [step('profile', 'Complete your profile', 'Add your name and photo.', { view: 'settings' }), step('channel', 'Join a channel', 'Say hello in #general.', { view: 'channel' }), step('search', 'Try the search', 'Press Ctrl + K and search for a channel.')] } },
  { id: 'tut-tour-workspace', slug: 'workspace-tour', title: 'Tour of the workspace', description: 'The navigation, the search and the details panel.', type: 'walkthrough', moduleId: 'collaboration', category: 'basics', estimatedMinutes: 3,
    content: { steps: [step('nav', 'Navigation', 'Everything you can open lives here.', { targetId: 'nav-files', placement: 'right' }), step('help', 'Help centre', 'Come back any time.', { targetId: 'screen-help', view: 'help', placement: 'center' })] } },
  { id: 'tut-channels-guide', slug: 'channels-guide', title: 'Channels and direct messages', description: 'How to create channels, invite people and keep conversations tidy.', type: 'article', moduleId: 'collaboration', category: 'basics', estimatedMinutes: 4,
    content: { sections: [{ heading: 'Create a channel', body: 'Open the quick actions and choose "Create channel".' }, { heading: 'Direct messages', body: 'Choose "New message" and pick one or more members.' }] } },
  { id: 'tut-video-intro', slug: 'video-intro', title: 'Zentrova One in three minutes', description: 'A short video of the main screens.', type: 'video', moduleId: 'collaboration', category: 'basics', estimatedMinutes: 3,
    content: { videoUrl: 'https://videos.zentrova.test/intro', transcript: 'Welcome to Zentrova One. This video shows the main screens.', sections: [{ heading: 'What you will see', body: 'Channels, projects and meetings.' }] } },
  { id: 'tut-leave', slug: 'apply-for-leave', title: 'Apply for leave', description: 'Request time off and follow its approval.', type: 'workflow', moduleId: 'hrms', category: 'self-service', estimatedMinutes: 2, needs: 'hrms.leave.apply',
    content: { outcome: 'Your leave request is with your manager.', steps: [step('open', 'Open My Leaves', 'Find it under self-service.', { view: 'my-leaves' }), step('submit', 'Submit the request', 'Pick the dates and send it.')] } },
  { id: 'tut-admin-roles', slug: 'roles-and-permissions', title: 'Roles and permissions', description: 'Decide who can do what in your organisation.', type: 'article', moduleId: 'admin', category: 'administration', estimatedMinutes: 6, needs: 'admin.role.manage',
    content: { sections: [{ heading: 'Roles', body: 'Each member holds one role with permissions and data scopes.' }] } },
];

const TICKET_CATEGORIES = ['Account', 'Billing', 'Technical issue', 'Feature request', 'Other'];
const PRIORITIES = ['low', 'medium', 'high', 'urgent'];
const TICKET_STATUSES: readonly Ticket['status'][] = ['new', 'open', 'pending', 'solved'];
/** The roles tickets can be assigned to. */
export const TICKET_ROLES = [
  { id: 'role-owner', name: 'owner', description: 'Organisation owner' },
  { id: 'role-org_admin', name: 'org_admin', description: 'Organisation administrator' },
  { id: 'role-hr_admin', name: 'hr_admin', description: 'HR administrator' },
  { id: 'role-hr_manager', name: 'hr_manager', description: 'HR manager' },
];

const visible = (access: OrgAccess) => TUTORIALS.filter((t) => !t.needs || holds(access.role, t.needs));

export function registerHelpRoutes(router: Router, app: App): void {
  const { store } = app;
  const progressOf = (userId: string, tutorialId: string) => store.tutorialProgress.find((p) => p.userId === userId && p.tutorialId === tutorialId);
  const withProgress = (t: TutorialDef, userId: string) => {
    const p = progressOf(userId, t.id);
    const { needs: _needs, ...rest } = t;
    return { ...rest, status: p?.status === 'dismissed' ? 'in_progress' : p?.status ?? 'not_started', currentStep: p?.currentStep ?? 0, completedSteps: p?.completedSteps ?? [], stale: false, lastViewedAt: p?.lastViewedAt ?? null };
  };
  const tutorialFor = (access: OrgAccess, idOrSlug: string) => {
    const t = visible(access).find((x) => x.id === idOrSlug || x.slug === idOrSlug);
    if (!t) throw notFound('Tutorial not found', 'TUTORIAL_NOT_FOUND');
    return t;
  };
  const save = (userId: string, tutorialId: string, patch: Partial<TutorialProgress>) => {
    const now = new Date().toISOString();
    const existing = progressOf(userId, tutorialId);
    if (existing) return store.tutorialProgress.update(existing.id, { ...patch, lastViewedAt: now });
    return store.tutorialProgress.insert({ userId, tutorialId, status: 'in_progress', currentStep: 0, completedSteps: [], lastViewedAt: now, ...patch });
  };
  const access = async (ctx: Parameters<Parameters<Router['get']>[1]>[0]) => organisationAccess(app, ctx, await authenticate(app, ctx));

  router.get('/tutorials', async (ctx) => {
    const a = await access(ctx);
    const tutorials = visible(a).map((t) => withProgress(t, a.user.id));
    const count = (s: string) => tutorials.filter((t) => t.status === s).length;
    return {
      tutorials,
      context: { roleName: a.role.roleName, modules: [...new Set(tutorials.map((t) => t.moduleId))], counts: { total: tutorials.length, completed: count('completed'), inProgress: count('in_progress'), notStarted: count('not_started') } },
    };
  });
  router.get('/tutorials/:slug', async (ctx) => {
    const a = await access(ctx);
    const t = tutorialFor(a, ctx.params.slug!);
    return { tutorial: withProgress(t, a.user.id), progress: { completedSteps: progressOf(a.user.id, t.id)?.completedSteps ?? [] } };
  });
  router.post('/tutorials/:id/start', async (ctx) => {
    const a = await access(ctx);
    const t = tutorialFor(a, ctx.params.id!);
    const p = progressOf(a.user.id, t.id);
    save(a.user.id, t.id, p?.status === 'completed' ? {} : { status: 'in_progress' });
    return withProgress(t, a.user.id);
  });
  router.put('/tutorials/:id/progress', async (ctx) => {
    const a = await access(ctx);
    const t = tutorialFor(a, ctx.params.id!);
    const body = (await ctx.json()) as { currentStep?: unknown; completedSteps?: unknown; status?: unknown };
    const patch: Partial<TutorialProgress> = {};
    if (body.currentStep !== undefined) {
      const at = body.currentStep;
      if (typeof at !== 'number' || !Number.isInteger(at) || at < 0) throw badRequest('currentStep must be a whole number', 'VALIDATION_FAILED');
      patch.currentStep = at;
    }
    if (body.completedSteps !== undefined) {
      if (!Array.isArray(body.completedSteps) || !body.completedSteps.every((n: unknown) => Number.isInteger(n) && (n as number) >= 0)) throw badRequest('completedSteps must be step indexes', 'VALIDATION_FAILED');
      patch.completedSteps = [...new Set(body.completedSteps as number[])].sort((x, y) => x - y);
    }
    if (body.status !== undefined) {
      const status = body.status;
      if (status !== 'in_progress' && status !== 'completed' && status !== 'dismissed') throw badRequest('status must be in_progress, completed or dismissed', 'VALIDATION_FAILED');
      patch.status = status;
    }
    save(a.user.id, t.id, patch);
    return withProgress(t, a.user.id);
  });
  router.post('/tutorials/:id/complete', async (ctx) => {
    const a = await access(ctx);
    const t = tutorialFor(a, ctx.params.id!);
    save(a.user.id, t.id, { status: 'completed' });
    return withProgress(t, a.user.id);
  });
  router.post('/tutorials/:id/feedback', async (ctx) => {
    const a = await access(ctx);
    tutorialFor(a, ctx.params.id!);
    const f = new Fields(await ctx.json());
    f.integer('rating', { min: 1, max: 5 });
    f.check();
    ctx.res.statusCode = 204;
    return undefined;
  });
  router.post('/tutorials/events', async (ctx) => {
    await access(ctx);
    ctx.res.statusCode = 204;
    return undefined;
  });
  router.post('/tutorials/assistant', async (ctx) => {
    const a = await access(ctx);
    const f = new Fields(await ctx.json());
    const question = f.text('question', { min: 3, max: 500 });
    f.check();
    const words = question.toLowerCase().split(/[^a-z0-9]+/).filter((w) => w.length >= 4);
    const cited = visible(a).filter((t) => words.some((w) => `${t.title} ${t.description}`.toLowerCase().includes(w))).slice(0, 3);
    const answer = cited.length
      ? `These guides answer that: ${cited.map((t) => t.title).join(', ')}.`
      : 'I could not find a guide for that yet. Try the FAQs or raise a support ticket.';
    return { answer, citations: cited.map((t) => ({ slug: t.slug, title: t.title })) };
  });

  /** A ticket as the client reads it: who raised it and the role that handles it, named. */
  const shownTicket = (t: Ticket) => {
    const role = TICKET_ROLES.find((r) => r.id === t.assigneeRoleId);
    return { ...t, requesterId: t.raisedBy, assigneeRole: role ? { name: role.name, description: role.description } : null };
  };

  router.get(TICKETS.path, async (ctx) => {
    const a = organisationAccess(app, ctx, await authenticate(app, ctx), ctx.params.organisationId);
    return store.tickets
      .list((t) => t.organisationId === a.organisation.id && TICKETS.sees(a, t))
      .sort((x, y) => y.createdAt.localeCompare(x.createdAt))
      .map(shownTicket);
  });
  router.patch(`${TICKETS.path}/:id`, async (ctx) => {
    const a = organisationAccess(app, ctx, await authenticate(app, ctx), ctx.params.organisationId);
    const ticket = store.tickets.get(ctx.params.id!);
    if (!ticket || ticket.organisationId !== a.organisation.id || !TICKETS.sees(a, ticket)) throw notFound('Ticket not found', 'TICKET_NOT_FOUND');
    if (!TICKETS.handles(a, ticket)) throw forbidden('Only a holder of the ticket’s role may change its status', 'INSUFFICIENT_PERMISSIONS');
    const body = await ctx.json();
    const status = body?.status;
    if (!TICKET_STATUSES.includes(status as Ticket['status'])) throw badRequest(`status must be one of: ${TICKET_STATUSES.join(', ')}`, 'VALIDATION_FAILED');
    const updated = store.tickets.update(ticket.id, { status: status as Ticket['status'], updatedAt: new Date().toISOString() })!;
    app.hub.sync(a.organisation.id, 'tickets.updated', ticket.id);
    return shownTicket(updated);
  });
  router.post(TICKETS.path, async (ctx) => {
    const a = organisationAccess(app, ctx, await authenticate(app, ctx), ctx.params.organisationId);
    const body = await ctx.json();
    const f = new Fields(body);
    const subject = f.text('subject', { min: 1, max: 200 });
    const description = f.text('description', { min: 1, max: 5000 });
    const category = f.text('category', { max: 50 });
    const priority = (typeof body.priority === 'string' ? body.priority : 'medium') as Ticket['priority'];
    if (!TICKET_CATEGORIES.includes(category)) f.problem(`category must be one of: ${TICKET_CATEGORIES.join(', ')}`);
    if (!PRIORITIES.includes(priority)) f.problem(`priority must be one of: ${PRIORITIES.join(', ')}`);
    const assigneeRoleId = f.text('assigneeRoleId', { max: 64 });
    if (!TICKET_ROLES.some((r) => r.id === assigneeRoleId)) f.problem('assigneeRoleId must name an assignable role');
    const attachments = body.attachments === undefined ? [] : f.array('attachments', { max: 20 });
    const clean: Ticket['attachments'] = [];
    for (const item of attachments as Array<Record<string, unknown>>) {
      const fileId = typeof item?.fileId === 'string' && ID_PATTERN.test(item.fileId) ? item.fileId : null;
      const file = fileId ? store.files.get(fileId) : undefined;
      if (!file || file.organisationId !== a.organisation.id || !canReadFile(app, file, a.user.id)) f.problem('attachments must name uploaded files of this organisation that you can read');
      else clean.push({ fileId: file.id, name: String(item.name ?? file.originalName).slice(0, 255), size: file.size, mimeType: file.mimeType });
    }
    f.check();
    const ticket = store.tickets.insert({
      organisationId: a.organisation.id, raisedBy: a.user.id, subject, description, category, priority, assigneeRoleId, attachments: clean, status: 'new', createdAt: new Date().toISOString(),
    });
    app.hub.sync(a.organisation.id, 'tickets.created', ticket.id);
    ctx.res.statusCode = 201;
    return shownTicket(ticket);
  });
}
