/** The seed's bugs: QA on for the website and the partner portal, a few bugs in each. */
import type { Store } from '../core/store.ts';
import type { SeedContext } from '../core/seed.ts';
import type { Bug } from './records.ts';
import { keyPrefix } from './rules.ts';

const WEBSITE = 'ce8a63f9-88cb-4874-9cdb-9def23e11ad0';
const PORTAL = '8b2f3c4d-5e6f-4071-9b82-c9d0e1f20314';

interface SeedBug {
  id: string;
  projectId: string;
  title: string;
  status?: string;
  severity?: Bug['severity'];
  priority?: Bug['priority'];
  type?: Bug['type'];
  classification?: string;
  visibility?: Bug['visibility'];
  reporter: string;
  assignee?: string;
  description?: string;
  /** Days before the seeding day. */
  ageDays?: number;
}

export const SEED_BUGS: SeedBug[] = [
  { id: 'b0000000-0000-4000-8000-0000000000b1', projectId: WEBSITE, title: 'Login button does nothing on Safari', severity: 'critical', priority: 'urgent', reporter: 'mona.manager@acme.test', assignee: 'mike.member@acme.test', status: 'in_progress', description: 'Clicking "Sign in" on Safari 17 leaves the page as it was.', ageDays: 2 },
  { id: 'b0000000-0000-4000-8000-0000000000b2', projectId: WEBSITE, title: 'Footer links overlap on small screens', severity: 'minor', priority: 'low', type: 'ui_issue', reporter: 'mike.member@acme.test', ageDays: 1 },
  { id: 'b0000000-0000-4000-8000-0000000000b3', projectId: WEBSITE, title: 'Session token visible in page source', severity: 'major', priority: 'high', type: 'bug', classification: 'security', reporter: 'olivia.owner@acme.test', status: 'triaged', ageDays: 3 },
  { id: 'b0000000-0000-4000-8000-0000000000b4', projectId: WEBSITE, title: 'Search results page is slow', severity: 'major', priority: 'medium', type: 'performance', reporter: 'mona.manager@acme.test', status: 'resolved', ageDays: 10 },
  { id: 'b0000000-0000-4000-8000-0000000000b5', projectId: PORTAL, title: 'Invoice download fails for partners', severity: 'major', priority: 'high', reporter: 'erin.external@acme.test', visibility: 'client_visible', status: 'assigned', ageDays: 4 },
  { id: 'b0000000-0000-4000-8000-0000000000b6', projectId: PORTAL, title: 'Internal audit of partner roles', severity: 'minor', priority: 'medium', reporter: 'olivia.owner@acme.test', ageDays: 1 },
];

export function seedQa(store: Store, { userId, now }: SeedContext): void {
  const at = (days: number) => new Date(Date.parse(now) - days * 86_400_000).toISOString();
  for (const projectId of [WEBSITE, PORTAL]) {
    const project = store.projects.get(projectId);
    if (!project) continue;
    const bugs = SEED_BUGS.filter((b) => b.projectId === projectId);
    store.qaSettings.insert({ id: projectId, enabled: true, issued: bugs.length });
    bugs.forEach((b, index) => {
      const status = b.status ?? 'new';
      const created = at(b.ageDays ?? 0);
      const reporter = store.users.byEmail(b.reporter);
      const external = projectId === PORTAL && b.reporter.startsWith('erin');
      store.qaBugs.insert({
        id: b.id, projectId, bugKey: `${keyPrefix(project.name)}-${index + 1}`, title: b.title, description: b.description ?? null,
        stepsToReproduce: null, expectedResult: null, actualResult: null, environment: null, platform: null, browser: null, os: null, appVersion: null,
        reproductionRate: null, severity: b.severity ?? 'major', priority: b.priority ?? 'medium', type: b.type ?? 'bug', category: null,
        classification: b.classification ?? (b.type === 'security' ? 'security' : null), status, visibility: b.visibility ?? 'internal', labels: [], components: [],
        assigneeId: b.assignee ? userId(b.assignee) : null, qaOwnerId: null, reporterId: userId(b.reporter),
        reporterExternalName: external && reporter ? `${reporter.firstName ?? ''} ${reporter.lastName ?? ''}`.trim() : null,
        taskId: null, sprintId: null, milestoneId: null, releaseName: null, dueDate: null, parentBugId: null, createdAt: created, updatedAt: created,
        resolvedAt: status === 'resolved' ? at(1) : null, closedAt: null, deletedAt: null, deletedBy: null,
      });
    });
  }
}
