/**
 * The growth record families and the access rule of each: the rights that read, create, change and
 * delete. Every growth route names its family and action here, so one table decides who may do
 * what; the contract table in the tests holds it.
 */
export interface GrowthFamily {
  name: string;
  /** Any one of these reads the family. */
  view: readonly string[];
  /** Any one of these creates a record. */
  create: readonly string[];
  /** Any one of these changes a record (stage moves, owners, notes, bulk changes). */
  edit: readonly string[];
  /** Any one of these deletes a record. */
  remove: readonly string[];
}

const family = (name: string, view: string[], create: string[] = [], edit: string[] = [], remove: string[] = []): GrowthFamily => ({ name, view, create, edit, remove });

export const GROWTH_FAMILIES = {
  companies: family('companies', ['growth.company.view'], ['growth.company.create'], ['growth.company.edit'], ['growth.company.delete']),
  contacts: family('contacts', ['growth.contact.view'], ['growth.contact.create'], ['growth.contact.edit'], ['growth.contact.delete']),
  campaigns: family('campaigns', ['growth.campaign.view'], ['growth.campaign.create'], ['growth.campaign.edit'], ['growth.campaign.delete']),
  icp: family('icp', ['growth.icp.view'], ['growth.icp.create'], ['growth.icp.edit'], ['growth.icp.delete']),
  /** Starting a discovery run for a campaign. */
  discovery: family('discovery', ['growth.discovery.view'], ['growth.discovery.run']),
  /** The pipeline board and its stage moves. */
  pipeline: family('pipeline', ['growth.pipeline.view'], [], ['growth.pipeline.edit']),
  review: family('review', ['growth.review.view'], [], ['growth.review.manage']),
  outreach: family('outreach', ['growth.outreach.view'], ['growth.outreach.create'], ['growth.outreach.edit'], ['growth.outreach.delete']),
  /** Replies to sent e-mails: reading them, and injecting a simulated one (which the worker classifies). */
  replies: family('replies', ['growth.outreach.view'], ['growth.outreach.edit']),
  /** Approving drafted messages for sending. */
  approval: family('approval', ['growth.outreach.view'], [], ['growth.outreach.approve']),
  /** Queueing e-mails to be sent (a campaign's template batch, approved messages). */
  sending: family('sending', ['growth.outreach.view'], ['growth.outreach.send']),
  /** The members offered as owners: the team screen, and whoever assigns owners. */
  team: family('team', ['growth.team.view', 'growth.company.edit']),
  /** The caller's own growth identity. */
  me: family('me', ['growth.access']),
  activities: family('activities', ['growth.dashboard.view', 'growth.company.view']),
} as const satisfies Record<string, GrowthFamily>;

export type GrowthAction = 'view' | 'create' | 'edit' | 'remove';
