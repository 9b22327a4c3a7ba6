/** What an id in a notification link must look like; anything else is never handed on. */
export const LINK_ID = '([A-Za-z0-9_-]{1,128})';

/** A path ending at a segment boundary: `linkPath(`/projects/${LINK_ID}/tasks/${LINK_ID}`)`. */
export const linkPath = (pattern: string) => new RegExp(`${pattern}(?=[/?#]|$)`);

/** "/<name>/<id>" anywhere in a link's path; the id is the first group. */
export const linkSegment = (name: string) => linkPath(`/${name}/${LINK_ID}`);
