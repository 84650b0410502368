"""Mends cairo's spline decomposition for WebAssembly.

Cairo hands two-argument point functions to _cairo_spline_init through a cast to its
three-argument callback type. Native calling conventions forgive the extra argument;
WebAssembly checks the signature of every indirect call and traps. Each such cast becomes
a wrapper of the right signature, placed after the function it wraps.

Usage: web-cairo-spline.py CAIRO_SRC_DIR
"""
import os
import re
import sys

src = sys.argv[1]
CAST = re.compile(r"\(cairo_spline_add_point_func_t\)\s*([A-Za-z_]\w*)\b(?!\s*->)")
for name in sorted(os.listdir(src)):
    if not name.endswith(".c"):
        continue
    path = os.path.join(src, name)
    text = open(path).read()
    if "cairo_spline_add_point_func_t" not in text or "_spline_cb (" in text:
        continue
    changed = False
    for fn in sorted(set(CAST.findall(text))):
        definition = re.search(
            r"\n" + fn + r"\s*\(\s*void\s*\*\s*\w+\s*,\s*const\s+cairo_point_t\s*\*\s*\w+\s*\)\s*\n?\{",
            text)
        if not definition:
            continue  # already of the callback's signature
        depth, i = 0, definition.end() - 1
        while True:
            if text[i] == "{":
                depth += 1
            elif text[i] == "}":
                depth -= 1
                if depth == 0:
                    break
            i += 1
        wrapper = ("\n\nstatic cairo_status_t\n%s_spline_cb (void *closure, const cairo_point_t *point,"
                   " const cairo_slope_t *tangent)\n{\n    return %s (closure, point);\n}\n" % (fn, fn))
        text = text[: i + 1] + wrapper + text[i + 1 :]
        text = re.sub(r"\(cairo_spline_add_point_func_t\)\s*" + fn + r"\b(?!_spline_cb)", fn + "_spline_cb", text)
        changed = True
    if name == "cairo-path-fixed.c" and "(cairo_spline_add_point_func_t)cpf->line_to" in text:
        # A function pointer of the two-argument kind, called through its closure.
        text = text.replace(
            "(cairo_spline_add_point_func_t)cpf->line_to,\n\t\t\t      cpf->closure,",
            "_cpf_line_to_spline_cb,\n\t\t\t      cpf,")
        text = re.sub(r"\n(static cairo_status_t\n_cpf_curve_to)",
                      "\nstatic cairo_status_t\n_cpf_line_to_spline_cb (void *closure, const cairo_point_t *point,"
                      " const cairo_slope_t *tangent)\n{\n    cpf_t *cpf = closure;\n"
                      "    return cpf->line_to (cpf->closure, point);\n}\n\n\\1", text, count=1)
        changed = True
    if changed:
        open(path, "w").write(text)
        print("mended", name)
