/**
 * The social record families and the access rule of each: for every action, the rights any one of
 * which allows it. Every social route names its family and action here, so one table decides who
 * may do what; the contract table in the tests holds it.
 */
export const SOCIAL_FAMILIES = {
  overview: { view: ['social.dashboard.view'] },
  accounts: { view: ['social.account.view', 'social.post.create'], manage: ['social.account.manage'] },
  analytics: { view: ['social.analytics.view'] },
  posts: {
    view: ['social.post.view'],
    create: ['social.post.create'],
    edit: ['social.post.edit'],
    remove: ['social.post.delete'],
    submit: ['social.post.submit'],
    approve: ['social.post.approve'],
    reject: ['social.post.reject'],
    schedule: ['social.post.schedule'],
    publish: ['social.post.publish'],
    cancel: ['social.post.cancel'],
  },
  approvals: {
    view: ['social.post.approve', 'social.post.view'],
    comment: ['social.post.approve', 'social.post.reject'],
  },
  campaigns: { view: ['social.campaign.view'], manage: ['social.campaign.manage'] },
  ideas: { view: ['social.idea.view'], create: ['social.idea.create'] },
  inbox: {
    view: ['social.inbox.view'],
    reply: ['social.inbox.reply'],
    assign: ['social.inbox.assign'],
    // Resolving or escalating belongs to whoever answers or hands out the conversation.
    status: ['social.inbox.reply', 'social.inbox.assign'],
  },
  media: {
    view: ['social.media.view', 'social.post.create'],
    create: ['social.media.upload'],
    remove: ['social.media.delete'],
  },
} as const satisfies Record<string, Record<string, readonly string[]>>;

export type SocialFamilies = typeof SOCIAL_FAMILIES;
