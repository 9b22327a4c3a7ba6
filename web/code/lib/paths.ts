/** Paths under a renamed or deleted folder. */

export const isAtOrUnder = (path: string, folder: string) => path === folder || path.startsWith(`${folder}/`);

/** The path after renaming `from` to `to`: itself when it is neither `from` nor under it. */
export const movedPath = (path: string, from: string, to: string) => (isAtOrUnder(path, from) ? to + path.slice(from.length) : path);
